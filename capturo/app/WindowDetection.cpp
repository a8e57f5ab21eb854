// Window detection passes, one worker thread each.
#include "capturo/app/WindowDetection.h"

namespace {

// The topmost visible, enabled top-level window whose rectangle holds p, in Z order.
HWND TopLevelWindowAt(POINT p) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r{};
        if (IsWindowVisible(w) && IsWindowEnabled(w) && GetWindowRect(w, &r) && PtInRect(&r, p)) return w;
    }
    return nullptr;
}

} // namespace

HWND WindowRectFromCursor(RECT& rect) {
    POINT p{};
    GetCursorPos(&p);
    HWND w = ChildWindowFromPointEx(GetDesktopWindow(), p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    // The desktop window covers the primary monitor only, and the search finds nothing outside
    // it: on the other monitors the top-level windows are walked in Z order instead.
    if (!w) w = TopLevelWindowAt(p);
    if (!w) return nullptr;
    for (;;) {
        POINT q{};
        GetCursorPos(&q);
        ScreenToClient(w, &q);
        HWND child = ChildWindowFromPointEx(w, q, CWP_SKIPINVISIBLE);
        if (!child || child == w) break;
        w = child;
    }
    GetWindowRect(w, &rect);
    return w;
}

DWORD WINAPI DetectionPass(LPVOID argument) {
    const HWND window = static_cast<HWND>(argument);
    // Disabled, the capture window is skipped by the search, which then finds what lies below.
    EnableWindow(window, FALSE);
    RECT rect{};
    const bool found = WindowRectFromCursor(rect) != nullptr;
    // Enabled again at once: while disabled the window loses the user's presses and moves.
    EnableWindow(window, TRUE);
    SendMessageW(window, kMsgDetectionResult, found ? 1 : 0, reinterpret_cast<LPARAM>(&rect));
    return 0;
}

void CWindowDetection::StartPass(HWND captureWindow) {
    HANDLE thread = CreateThread(nullptr, 0, DetectionPass, captureWindow, 0, nullptr);
    if (!thread) {
        busy_ = false;
        return;
    }
    CloseHandle(thread);
}
