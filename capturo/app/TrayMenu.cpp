// The notification-area icon's menu, built from kTrayMenu each time it opens.
#include "capturo/app/TrayMenu.h"

#include <string>

#include "capturo/app/TrayIcon.h"
#include "uilib/core/Handles.h"

UINT TrackTrayMenu(HWND owner, bool autoRunChecked) {
    uilib::MenuHandle menu(CreatePopupMenu());
    if (!menu) return 0;
    // For the test hook: the rows as shown, "-" a separator, "[x]" before a checked one.
    std::wstring shown = L"menu";
    for (const tagTrayMenuRow& row : kTrayMenu) {
        if (row.id == 0) {
            AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
            shown += L" | -";
            continue;
        }
        const bool checked = row.id == kTrayCmdAutoRun && autoRunChecked;
        AppendMenuW(menu.Get(), MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), row.id, row.text);
        shown += std::wstring(checked ? L" | [x]" : L" | ") + row.text;
    }
    LogTrayHook(shown);
    SetMenuDefaultItem(menu.Get(), kTrayCmdCapture, FALSE);
    POINT at{};
    GetCursorPos(&at);
    // Without the foreground, a click elsewhere would not close the menu.
    SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}
