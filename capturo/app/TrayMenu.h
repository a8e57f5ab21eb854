// What a resident instance shows in the notification area: the tip, the menu of its icon and
// the balloon when its hot key is taken.
#pragma once

#include <windows.h>

// The icon's mouse messages reach the capture window as this, with the mouse message in lParam.
constexpr UINT kMsgTrayIcon = WM_APP + 20;

constexpr wchar_t kTrayTip[] = L"Capturo - Ctrl+Alt+A 截图";
constexpr wchar_t kHotKeyTakenTitle[] = L"Ctrl+Alt+A 已被其他程序占用";
constexpr wchar_t kHotKeyTakenText[] = L"这次截图结束后，Capturo 将退出。";

// The menu's commands, apart from the capture window's 200..211.
enum : UINT {
    kTrayCmdCapture = 300,
    kTrayCmdAutoRun = 301,
    kTrayCmdQuit = 302,
};

struct tagTrayMenuRow {
    UINT id; // 0: a separator
    const wchar_t* text;
};

constexpr tagTrayMenuRow kTrayMenu[] = {
    {kTrayCmdCapture, L"截图 (Ctrl+Alt+A)"},
    {kTrayCmdAutoRun, L"开机时启动"},
    {0, nullptr},
    {kTrayCmdQuit, L"退出"},
};

// Shows the menu at the cursor for owner and returns the chosen command, 0 for none.
UINT TrackTrayMenu(HWND owner, bool autoRunChecked);
