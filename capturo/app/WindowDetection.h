// Window detection: the innermost visible window under the cursor, searched on a worker thread,
// at most one pass at a time. The worker only searches; what the result changes on screen is
// done by the UI thread, which receives it through a sent message (the worker waits for it).
#pragma once

#include <windows.h>

#include <atomic>

// Sent by the detection worker to the capture window: wParam = 1 when a window was found,
// lParam = the address of its RECT (valid while the message is handled).
constexpr UINT kMsgDetectionResult = WM_APP + 18;

// The innermost window under the cursor: the topmost visible, enabled top-level window, then
// visible children at any depth (enabled or not). Writes its rectangle on success.
HWND WindowRectFromCursor(RECT& rect);

// Thread procedure of one detection pass; the argument is the capture window's handle. The
// worker touches nothing but that handle, so it may outlive the window object.
DWORD WINAPI DetectionPass(LPVOID captureWindow);

// The detection-busy flag and the start of passes. UI thread; the flag is atomic.
class CWindowDetection {
  public:
    // Raises the busy flag; false when it was raised already (a pass runs, or passes are held off).
    bool TryBegin() { return !busy_.exchange(true); }
    // Starts a pass on a new thread for `captureWindow` and closes its handle at once; the flag
    // falls again when no thread could be made.
    void StartPass(HWND captureWindow);
    // Holds off new passes (a drag, a fixed region) until End.
    void Block() { busy_ = true; }
    void End() { busy_ = false; }

  private:
    std::atomic<bool> busy_{false};
};
