// CTrayIcon: one icon of a window in the notification area, removed when its owner object goes.
// Belongs to the thread of the window that receives its messages.
// Test hook: with CAPTURO_TRAY_LOG naming a file, every Shell_NotifyIconW call and its result,
// and each menu the icon opens, is appended to that file as a UTF-8 line.
#pragma once

#include <windows.h>

#include <string>

// Appends a line to the test hook's log; nothing when the hook is off.
void LogTrayHook(const std::wstring& line);

class CTrayIcon {
  public:
    CTrayIcon() = default;
    ~CTrayIcon() { Remove(); }
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Shows the icon; mouse messages on it reach owner as callbackMessage, with the mouse
    // message in lParam. The icon handle must outlive this object (a shared icon).
    bool Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip);
    void Remove();
    // One balloon from the icon: a bold title over the text.
    bool ShowBalloon(const std::wstring& title, const std::wstring& text);
    // True for the message the shell broadcasts when it makes the taskbar anew, which forgets
    // every icon: a shown icon is then added again.
    bool OnTaskbarCreated(UINT message);

  private:
    bool AddToShell();
    NOTIFYICONDATAW Data(UINT flags) const;
    bool Notify(DWORD message, NOTIFYICONDATAW& data) const;

    // Set from Add to Remove: the icon is wanted, whether or not the shell took it.
    HWND owner_ = nullptr;
    UINT callbackMessage_ = 0;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool added_ = false;
    UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
};
