// A picture pinned to the screen: its window, painting, drag, wheel, menu, and the board of pins.
// Failing system calls are passed over: a pin that cannot be made is not shown, a failed copy
// or save leaves nothing behind.
#include "capturo/app/PinWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "capturo/annotate/ImageExport.h"
#include "capturo/app/PinGeometry.h"
#include "uilib/core/Platform.h"

namespace {

constexpr wchar_t kPinClassName[] = L"CapturoPin";
// The selection frame's colour: the border tells the pin from what lies under it.
constexpr COLORREF kPinBorderColour = RGB(0x00, 0xAE, 0xFF);

enum PinMenuId : UINT { kPinCopy = 1, kPinSave, kPinActualSize, kPinClose };

struct tagPinMenuEntry {
    UINT id;
    const wchar_t* text;
};

inline constexpr tagPinMenuEntry kPinMenu[] = {
    {kPinCopy, L"复制"},
    {kPinSave, L"保存"},
    {kPinActualSize, L"100%"},
    {kPinClose, L"关闭"},
};

POINT MessageCursor() {
    const DWORD pos = GetMessagePos();
    return POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
}

// BeginPaint and EndPaint for the scope.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Get() const { return dc_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

} // namespace

CPinWindow::CPinWindow(uilib::BitmapHandle picture, ClosedFn onClosed)
    : picture_(std::move(picture)), onClosed_(std::move(onClosed)) {
    BITMAP info{};
    if (picture_ && GetObjectW(picture_.Get(), sizeof(info), &info))
        size_ = SIZE{info.bmWidth, info.bmHeight};
}

CPinWindow::~CPinWindow() {
    if (!hwnd_) return;
    // Gone with its owner: the window's last message must not call back into a half-destroyed board.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

bool CPinWindow::Open(POINT origin) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &CPinWindow::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_SIZEALL);
        wc.lpszClassName = kPinClassName;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered || !picture_ || size_.cx <= 0 || size_.cy <= 0) return false;
    origin_ = origin;
    const RECT r = PinWindowRect(origin_, size_, zoom_);
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPinClassName, L"", WS_POPUP, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    return true;
}

void CPinWindow::Activate() {
    if (hwnd_) SetForegroundWindow(hwnd_);
}

LRESULT CALLBACK CPinWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* made = static_cast<CPinWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        made->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* pin = reinterpret_cast<CPinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!pin) return DefWindowProcW(hwnd, msg, wParam, lParam);
    try {
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            pin->hwnd_ = nullptr;
            // A copy: the call may delete the pin and with it its own handler.
            const ClosedFn closed = pin->onClosed_;
            if (closed) closed(pin);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        return pin->HandleMessage(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// A branch that destroys the window returns at once: the pin may be gone after it.
LRESULT CPinWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        BeginDrag();
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) DragTo((wParam & MK_LBUTTON) != 0);
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) ReleaseCapture();
        dragging_ = false;
        return 0;
    case WM_CAPTURECHANGED:
        // Wine takes the capture away from a window that moves: while the button is held, the
        // drag goes on and takes it back.
        if (uilib::IsWine() && dragging_ && lParam == 0 && GetKeyState(VK_LBUTTON) < 0)
            SetCapture(hwnd_);
        else
            dragging_ = false;
        return 0;
    case WM_LBUTTONDBLCLK:
        DestroyWindow(hwnd_);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE) break;
        DestroyWindow(hwnd_);
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        ShowMenu(MessageCursor());
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void CPinWindow::Paint() {
    PaintScope paint(hwnd_);
    const HDC dc = paint.Get();
    if (!dc) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (uilib::BrushHandle border{CreateSolidBrush(kPinBorderColour)}) FrameRect(dc, &client, border.Get());
    uilib::MemoryDC memory(dc);
    if (!memory) return;
    uilib::ScopedSelect select(memory.Get(), picture_.Get());
    const int w = ScaledLength(size_.cx, zoom_), h = ScaledLength(size_.cy, zoom_);
    if (zoom_ == 100) {
        BitBlt(dc, kPinBorder, kPinBorder, w, h, memory.Get(), 0, 0, SRCCOPY);
        return;
    }
    // Enlarged, every pixel becomes a block of its own colour; reduced, the pixels are averaged.
    SetStretchBltMode(dc, zoom_ < 100 ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, kPinBorder, kPinBorder, w, h, memory.Get(), 0, 0, size_.cx, size_.cy, SRCCOPY);
}

// Screen positions of the messages: the window moves under the cursor while it is dragged.
void CPinWindow::BeginDrag() {
    dragging_ = true;
    dragCursor_ = MessageCursor();
    dragOrigin_ = origin_;
    SetCapture(hwnd_);
}

void CPinWindow::DragTo(bool buttonHeld) {
    if (!buttonHeld) {
        dragging_ = false;
        return;
    }
    const POINT p = MessageCursor();
    origin_ = POINT{dragOrigin_.x + p.x - dragCursor_.x, dragOrigin_.y + p.y - dragCursor_.y};
    Place();
}

void CPinWindow::OnWheel(WPARAM wParam, LPARAM lParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta == 0) return;
    int notches = delta / WHEEL_DELTA;
    if (notches == 0) notches = delta > 0 ? 1 : -1;
    if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL)
        SetOpacity(NextPinOpacity(opacity_, notches));
    else
        SetZoom(NextPinZoom(zoom_, notches), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void CPinWindow::SetZoom(int percent, POINT cursor) {
    if (percent == zoom_) return;
    origin_ = ZoomPinOrigin(origin_, zoom_, percent, cursor);
    zoom_ = percent;
    Place();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Only a pin made see-through becomes a layered window: at 100 % it is drawn as any other.
void CPinWindow::SetOpacity(int percent) {
    if (percent == opacity_) return;
    opacity_ = percent;
    const LONG exStyle = GetWindowLongW(hwnd_, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongW(hwnd_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, PinAlpha(opacity_), LWA_ALPHA);
}

void CPinWindow::Place() {
    const RECT r = PinWindowRect(origin_, size_, zoom_);
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPinWindow::ShowMenu(POINT screen) {
    uilib::MenuHandle menu(CreatePopupMenu());
    if (!menu) return;
    for (const tagPinMenuEntry& entry : kPinMenu)
        AppendMenuW(menu.Get(), MF_STRING, entry.id, entry.text);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd_, nullptr));
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    switch (chosen) {
    case kPinCopy:
        CopySelectionToClipboard(hwnd_, [this] { return CopyOfPicture(); });
        break;
    case kPinSave:
        SaveSelectionAs(hwnd_, [this] { return CopyOfPicture(); });
        break;
    case kPinActualSize:
        SetZoom(100, screen);
        break;
    case kPinClose:
        DestroyWindow(hwnd_);
        break;
    default:
        break;
    }
}

// The picture at 100 %, a bitmap of its own for the clipboard or a file.
uilib::BitmapHandle CPinWindow::CopyOfPicture() const {
    uilib::WindowDC screen(nullptr);
    uilib::MemoryDC from(screen.Get());
    uilib::MemoryDC to(screen.Get());
    uilib::BitmapHandle copy(CreateCompatibleBitmap(screen.Get(), size_.cx, size_.cy));
    if (!from || !to || !copy) return {};
    {
        uilib::ScopedSelect source(from.Get(), picture_.Get());
        uilib::ScopedSelect target(to.Get(), copy.Get());
        BitBlt(to.Get(), 0, 0, size_.cx, size_.cy, from.Get(), 0, 0, SRCCOPY);
    }
    return copy;
}

// ---- the board ----

CPinBoard::~CPinBoard() {
    pins_.clear();
}

bool CPinBoard::Pin(uilib::BitmapHandle picture, POINT origin) {
    auto pin =
        std::make_unique<CPinWindow>(std::move(picture), [this](CPinWindow* closed) { Closed(closed); });
    if (!pin->Open(origin)) return false;
    pins_.push_back(std::move(pin));
    return true;
}

void CPinBoard::ActivateNewest() {
    if (!pins_.empty()) pins_.back()->Activate();
}

void CPinBoard::Closed(CPinWindow* pin) {
    const auto found = std::find_if(pins_.begin(), pins_.end(),
                                    [pin](const std::unique_ptr<CPinWindow>& p) { return p.get() == pin; });
    if (found == pins_.end()) return;
    const std::unique_ptr<CPinWindow> gone = std::move(*found);
    pins_.erase(found);
    if (pins_.empty() && onLastClosed_) onLastClosed_();
}
