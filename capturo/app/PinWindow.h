// CPinWindow: one picture pinned to the screen, a borderless topmost window with a thin border
// that holds only its own bitmap: dragged with the left button, zoomed about the cursor by the
// wheel, made see-through by Ctrl and the wheel, closed by a double click or Esc, and a menu of
// its own (copy, save, 100 %, close). CPinBoard: the open pins of the process.
// Threading: both belong to the UI thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "uilib/core/Handles.h"

class CPinWindow {
  public:
    // Called from the window's last message; the pin may be deleted then.
    using ClosedFn = std::function<void(CPinWindow*)>;

    CPinWindow(uilib::BitmapHandle picture, ClosedFn onClosed);
    ~CPinWindow();
    CPinWindow(const CPinWindow&) = delete;
    CPinWindow& operator=(const CPinWindow&) = delete;

    // Shows the picture at 100 % with its top-left at `origin` (screen) and gives it the focus;
    // false when no window could be made.
    bool Open(POINT origin);
    // Brings the pin to the foreground, so that Esc reaches it.
    void Activate();
    HWND Hwnd() const { return hwnd_; }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();
    void BeginDrag();
    void DragTo(bool buttonHeld);
    void OnWheel(WPARAM wParam, LPARAM lParam);
    void SetZoom(int percent, POINT cursor);
    void SetOpacity(int percent);
    void ShowMenu(POINT screen);
    void Place();
    uilib::BitmapHandle CopyOfPicture() const;

    uilib::BitmapHandle picture_;
    SIZE size_{};
    ClosedFn onClosed_;
    HWND hwnd_ = nullptr;
    // The picture's top-left on the screen; the border lies outside it.
    POINT origin_{};
    int zoom_ = 100;
    int opacity_ = 100;
    bool dragging_ = false;
    POINT dragCursor_{};
    POINT dragOrigin_{};
};

class CPinBoard {
  public:
    // Called when the last open pin has closed.
    explicit CPinBoard(std::function<void()> onLastClosed) : onLastClosed_(std::move(onLastClosed)) {}
    ~CPinBoard();

    // Pins `picture` with its top-left at `origin`; false when no window could be made.
    bool Pin(uilib::BitmapHandle picture, POINT origin);
    void ActivateNewest();
    bool Empty() const { return pins_.empty(); }
    size_t Count() const { return pins_.size(); }

  private:
    void Closed(CPinWindow* pin);

    std::vector<std::unique_ptr<CPinWindow>> pins_;
    std::function<void()> onLastClosed_;
};
