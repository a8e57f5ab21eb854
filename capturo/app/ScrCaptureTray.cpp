// The capture window's notification-area icon: shown for a resident instance, its left click
// and the commands of its menu. Failing calls are passed over.
#include "capturo/app/AutoRun.h"
#include "capturo/app/HotKeys.h"
#include "capturo/app/ScrCaptureWnd.h"
#include "capturo/app/TrayMenu.h"

void CScrCaptureWnd::ShowTrayIcon() {
    // Shared: the system keeps the icon for the process's life, so nothing here frees it.
    const HICON icon = static_cast<HICON>(
        LoadImageW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(CAPTURO_ICON_RESOURCE_ID), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    tray_.Add(m_hWnd, kMsgTrayIcon, icon, kTrayTip);
}

// A left click does what the hot key does between sessions; during a session it is ignored.
LRESULT CScrCaptureWnd::OnTrayIcon(LPARAM mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP) {
        RunTrayCommand(kTrayCmdCapture);
    } else if (mouseMessage == WM_RBUTTONUP || mouseMessage == WM_CONTEXTMENU) {
        const bool autoRun = AutoRunValueStarts(ReadAutoRunValue(), CurrentExePath());
        RunTrayCommand(TrackTrayMenu(m_hWnd, autoRun));
    }
    return 0;
}

void CScrCaptureWnd::RunTrayCommand(UINT id) {
    switch (id) {
    case kTrayCmdCapture:
        if (waiting_) OnHotKey(kHotKeyNextSession);
        break;
    case kTrayCmdAutoRun: {
        const std::wstring exe = CurrentExePath();
        if (AutoRunValueStarts(ReadAutoRunValue(), exe))
            RemoveAutoRunValue();
        else
            WriteAutoRunValue(exe);
        break;
    }
    case kTrayCmdQuit:
        QuitProcess();
        break;
    default:
        break;
    }
}
