// The capture window: construction, initialisation, message dispatch, context menu, cursor,
// hot keys, double and right click, the end of a session and the final message.
// Failing system calls are passed over; a missing skin control ends the message loop.
#include "capturo/app/ScrCaptureWnd.h"

#include <cwchar>

#include "capturo/annotate/CommandMenu.h"
#include "capturo/annotate/Commands.h"
#include "capturo/annotate/ImageExport.h"
#include "capturo/annotate/Rendering.h"
#include "capturo/annotate/ToolbarLayout.h"
#include "capturo/app/DesktopCapture.h"
#include "capturo/app/HotKeys.h"
#include "capturo/app/PartialPaint.h"
#include "capturo/app/SessionTrace.h"
#include "capturo/app/TrayMenu.h"
#include "capturo/ocr/UiThreadTask.h"
#include "uilib/core/Platform.h"

namespace {

POINT PointFromLParam(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Set once the instance's final message has run; GetInstance then makes no new one.
std::atomic<bool> g_finished{false};
std::atomic<CScrCaptureWnd*> g_instance{nullptr};

} // namespace

CScrCaptureWnd* CScrCaptureWnd::GetInstance() {
    if (g_finished) return nullptr;
    CScrCaptureWnd* current = g_instance;
    if (current) return current;
    auto* made = new CScrCaptureWnd();
    if (!g_instance.compare_exchange_strong(current, made)) {
        delete made;
        return current;
    }
    return made;
}

CScrCaptureWnd::CScrCaptureWnd() = default;

CScrCaptureWnd::~CScrCaptureWnd() {
    annotation_.ClearItems();
}

CControlUI* CScrCaptureWnd::CreateControl(LPCTSTR pstrClass) {
    if (std::wcscmp(pstrClass, L"Canvas") == 0) return new CCanvasUI();
    if (std::wcscmp(pstrClass, L"CanvasContainer") == 0) return new CCanvasContainerUI(this);
    if (std::wcscmp(pstrClass, L"Magnifier") == 0) return new CMagnifierUI(this);
    return nullptr;
}

// ---- initialisation ----

void CScrCaptureWnd::InitWindow() {
    TraceStep("init");
    contextMenu_.Reset(CreateCaptureMenu());
    if (!BindParts()) {
        PostQuitMessage(0);
        return;
    }
    // Wine buffers the window in its own surface: a back buffer would be a second full-screen
    // copy of every frame, in memory and in time. Windows paints straight to the screen and
    // needs the back buffer against flicker.
    if (uilib::IsWine()) m_pm.SetBackBuffered(false);
    ReadScreen();
    CoverScreen();
    RegisterSessionImages(nullptr);
    magnifier_.Cover(selection_.Screen(), selection_.Mapping(), selection_.MonitorAreas());
    annotation_.SetUpControls();
    annotation_.SetUpTextBox();
    recognition_.CreateWindows();
    annotation_.LoadStylesFrom(StylesFilePath());
    if (resident_) ShowTrayIcon();
    if (resident_ && !RegisterHotKey(m_hWnd, kHotKeyNextSession, MOD_CONTROL | MOD_ALT, 'A')) {
        resident_ = false;
        tray_.ShowBalloon(kHotKeyTakenTitle, kHotKeyTakenText);
    }
    selection_.OpenMutex();
}

bool CScrCaptureWnd::BindParts() {
    const bool images = images_.BindControls(m_pm);
    const bool selection = selection_.BindControls(m_pm);
    const bool magnifier = magnifier_.BindControl(m_pm);
    return images && selection && magnifier && annotation_.BindControls();
}

// The monitors are read afresh for every session.
void CScrCaptureWnd::ReadScreen() {
    const tagScreenLayout layout = ReadScreenLayout();
    selection_.SetScreen(layout.screen, layout.monitorAreas);
}

// The window is never topmost here (new, or dropped from the band at the end of the last
// session), so making it topmost raises it above every window opened since.
void CScrCaptureWnd::CoverScreen() {
    const RECT screen = selection_.ScreenOnScreen();
    SetWindowPos(m_hWnd, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_NOCOPYBITS);
}

void CScrCaptureWnd::RegisterSessionImages(const wchar_t* lastMask) {
    images_.Register(m_pm, m_hWnd, selection_.ScreenOnScreen(), lastMask);
    selection_.ForgetShown();
}

void CScrCaptureWnd::SaveSettings() {
    annotation_.SaveStylesTo(StylesFilePath());
}

void CScrCaptureWnd::QuitProcess() {
    SaveSettings();
    tray_.Remove();
    PostQuitMessage(0);
}

// ---- dispatch ----

LRESULT CScrCaptureWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    BOOL handled = FALSE;
    LRESULT result = 0;
    switch (uMsg) {
    case WM_SETCURSOR:
        result = OnSetCursor(handled);
        break;
    case WM_HOTKEY:
        OnHotKey(wParam);
        break;
    case WM_KEYDOWN:
        result = OnKeyDownMessage(wParam, handled);
        break;
    case WM_KEYUP:
        OnKeyUpMessage();
        break;
    case WM_COMMAND:
        handled = TRUE;
        result = OnCommand(uMsg, wParam, lParam, handled);
        break;
    case WM_MOUSEMOVE:
        result = OnMouseMoveMessage(lParam, handled);
        break;
    case WM_LBUTTONDOWN:
        result = OnLButtonDownMessage(lParam, handled);
        break;
    case WM_LBUTTONUP:
        OnLButtonUpMessage(lParam);
        break;
    case WM_LBUTTONDBLCLK:
        handled = TRUE;
        result = OnLButtonDblClk(lParam);
        break;
    case WM_RBUTTONUP:
        handled = TRUE;
        result = OnRButtonUp(lParam);
        break;
    case WM_PAINT:
        return OnPaint(wParam, lParam);
    case WM_DPICHANGED:
        handled = TRUE;
        result = OnDpiChanged();
        break;
    case kMsgDetectionResult:
        handled = TRUE;
        result = OnDetectionResult(wParam, *reinterpret_cast<const RECT*>(lParam));
        break;
    case kMsgRunOnUiThread:
        handled = TRUE;
        result = RunSentTask(lParam);
        break;
    case WM_TIMER:
        if (wParam == kColourNoteTimer) {
            handled = TRUE;
            EndColourNote();
        }
        break;
    case kMsgTrayIcon:
        handled = TRUE;
        result = OnTrayIcon(lParam);
        break;
    default:
        if (tray_.OnTaskbarCreated(uMsg)) return 0;
        break;
    }
    if (handled) return result;
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CScrCaptureWnd::OnPaint(WPARAM wParam, LPARAM lParam) {
    TraceStep("paint");
    PaintUpdateRegionInPieces(m_hWnd, [&] { WindowImplBase::HandleMessage(WM_PAINT, wParam, lParam); });
    TraceStep("drawn");
    // Wine shows a window's drawing when its thread next waits: a wait that returns at once
    // presents this frame before the messages queued behind it are handled.
    if (uilib::IsWine()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    TraceStep("painted");
    return 0;
}

LRESULT CScrCaptureWnd::OnSetCursor(BOOL& bHandled) {
    if (!captureCursor_)
        captureCursor_ =
            LoadCursorW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(CAPTURO_CURSOR_RESOURCE_ID));
    bHandled = TRUE;
    if (!selection_.IsFixed()) {
        SetCursor(captureCursor_);
        return 0;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const POINT p = selection_.Mapping().ToWindow(cursor);
    const RECT bar = GetToolbarRect(GetSelectionRect(), GetMonitorAreas());
    if (RectContains(bar, p) || annotation_.ShownPanelsContain(p)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return 0;
    }
    if (RectContains(GetSelectionRect(), p)) {
        bHandled = FALSE;
        return 0;
    }
    SetCursor(captureCursor_);
    return 0;
}

LRESULT CScrCaptureWnd::OnHotKey(WPARAM id) {
    if (waiting_) {
        if (id == kHotKeyNextSession) {
            StartNextSession();
        } else if (id == kHotKeyQuit) {
            QuitProcess();
        }
        waiting_ = false;
        return 0;
    }
    if (id == kHotKeyNextSession && recognition_.ResultsShown()) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        ShellExecuteW(nullptr, nullptr, path, nullptr, nullptr, SW_SHOW);
    }
    return 0;
}

// The desktop is taken while the window still has no area, so the snapshot cannot hold it.
void CScrCaptureWnd::StartNextSession() {
    TraceStep("hotkey");
    const CDuiString lastMask = images_.NextSession(m_pm);
    ReadScreen();
    RegisterSessionImages(lastMask);
    CoverScreen();
    TraceStep("covered");
    ShowWindow(true, true);
    magnifier_.Cover(selection_.Screen(), selection_.Mapping(), selection_.MonitorAreas());
    TraceStep("shown");
}

// The window stays exact in physical pixels whatever a monitor's scaling: the rectangle that a
// new DPI suggests is ignored, and a shown window keeps covering the whole screen.
LRESULT CScrCaptureWnd::OnDpiChanged() {
    if (!waiting_) CoverScreen();
    return 0;
}

LRESULT CScrCaptureWnd::OnKeyDownMessage(WPARAM key, BOOL& bHandled) {
    if (key == VK_ESCAPE) {
        EndSession();
        return 0;
    }
    if (OnSessionKey(key)) bHandled = TRUE;
    if (GetKeyState(VK_CONTROL) < 0) RepaintMagnifier();
    return 0;
}

LRESULT CScrCaptureWnd::OnKeyUpMessage() {
    if (GetKeyState(VK_CONTROL) >= 0) RepaintMagnifier();
    return 0;
}

LRESULT CScrCaptureWnd::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
    const UINT id = LOWORD(wParam);
    if (id == kCmdPinToScreen) {
        PinSelection();
        return 0;
    }
    if (!IsCaptureCommand(id)) {
        bHandled = FALSE;
        return 0;
    }
    switch (id) {
    case kCmdReselect:
        ResetSelection(false);
        break;
    case kCmdCopyAndExit:
        if (selection_.IsFixed()) CopySelectionToClipboard(m_hWnd, [this] { return ComposeSelection(); });
        EndSession();
        break;
    case kCmdSave:
        if (SaveSelectionAs(m_hWnd, [this] { return ComposeSelection(); })) EndSession();
        break;
    case kCmdExit:
    case kCmdResultClosed:
        EndSession();
        break;
    default:
        annotation_.OnCommand(id, contextMenu_.Get());
        break;
    }
    return 0;
}

void CScrCaptureWnd::OnClick(TNotifyUI& msg) {
    if (!annotation_.OnClick(msg)) WindowImplBase::OnClick(msg);
}

void CScrCaptureWnd::Notify(TNotifyUI& msg) {
    if (!annotation_.OnNotify(msg)) WindowImplBase::Notify(msg);
}

void CScrCaptureWnd::SendCommand(UINT id) {
    ::SendMessageW(m_hWnd, WM_COMMAND, id, 0);
}

bool CScrCaptureWnd::CursorIsCross() const {
    return GetCursor() == LoadCursorW(nullptr, IDC_CROSS);
}

void CScrCaptureWnd::Invalidate(const RECT* area, bool erase, bool updateNow) {
    ::InvalidateRect(m_hWnd, area, erase ? TRUE : FALSE);
    if (updateNow) UpdateWindow(m_hWnd);
}

LRESULT CScrCaptureWnd::OnLButtonDblClk(LPARAM lParam) {
    const POINT p = PointFromLParam(lParam);
    const bool onTools = HitToolbarOrPanels(p);
    if (selection_.IsFixed() && !onTools)
        CopySelectionToClipboard(m_hWnd, [this] { return ComposeSelection(); });
    selection_.SetFixed(true);
    if (!onTools) EndSession();
    return 0;
}

LRESULT CScrCaptureWnd::OnRButtonUp(LPARAM lParam) {
    if (!selection_.IsFixed()) {
        EndSession();
        return 0;
    }
    POINT p = PointFromLParam(lParam);
    if (RectContains(GetSelectionRect(), p)) {
        ClientToScreen(m_hWnd, &p);
        TrackPopupMenu(contextMenu_.Get(), 0, p.x, p.y, 0, m_hWnd, nullptr);
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    } else if (!HitToolbarOrPanels(p)) {
        ::SendMessageW(m_hWnd, WM_COMMAND, kCmdReselect, 0);
    }
    return 0;
}

uilib::BitmapHandle CScrCaptureWnd::ComposeSelection() {
    const HBITMAP desktop = images_.Desktop(m_pm);
    if (!desktop) return {};
    return ComposeSelectionBitmap(desktop, annotation_.PaintScene(), GetSelectionRect());
}

bool CScrCaptureWnd::DrawPaintItems(HDC dc) {
    if (annotation_.HasItems()) ::DrawPaintItems(dc, annotation_.PaintScene());
    return true;
}

RECT CScrCaptureWnd::RecomputeItemsBounds() {
    itemsBounds_ = GetItemsBounds(annotation_.Items(), GetScreenRect());
    return RECT{itemsBounds_.minX, itemsBounds_.minY, itemsBounds_.maxX, itemsBounds_.maxY};
}

// ---- the recognition job's view of the selection ----

std::optional<RECT> CScrCaptureWnd::SelectionMonitorArea() const {
    if (!selection_.SeveralMonitors()) return std::nullopt;
    return selection_.Mapping().ToScreen(AreaOf(GetMonitorAreas(), GetSelectionRect()));
}

void CScrCaptureWnd::DimWholeScreen() {
    const RECT screen = GetScreenRect();
    SetSelectionInsets(tagSelectionInsets{screen.right - screen.left, screen.bottom - screen.top, 0, 0});
    // Moved to the screen's corner, the frame's handles would still show there.
    selection_.HideSelectionFrame();
}

void CScrCaptureWnd::StoreSelection(const RECT& selection) {
    selection_.Store(InsetsFromRect(GetScreenRect(), selection));
}

// ---- end of a session and of the window ----

// A one-shot instance with pins open waits as a resident one does, until the last pin closes.
void CScrCaptureWnd::EndSession() {
    if (!resident_ && pins_.Empty()) {
        QuitProcess();
        return;
    }
    waiting_ = true;
    TraceStep("end");
    recognition_.HideResults();
    if (uilib::IsWine()) ReleaseWindowSurface();
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, 0);
    // Still topmost at the next hot key, the window would not be raised again above windows
    // opened meanwhile (Wine keeps the X stacking as it is); off the band it costs nothing now.
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    ResetSelection(false);
    TraceStep("ended");
}

// Wine keeps a window's last surface (a screen-sized buffer) while the window has no area; a
// pixel-sized step on the way down replaces it with a small one, released once no DC holds it.
// The DCs that a paint holds at once (its own and the magnifier's pixel read), and one to
// spare, are taken again so that none keeps the old surface. Windows drops the surface with
// the area, so it takes no such step.
void CScrCaptureWnd::ReleaseWindowSurface() {
    SetWindowPos(m_hWnd, nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    uilib::WindowDC first(m_hWnd);
    uilib::WindowDC second(m_hWnd);
    uilib::WindowDC third(m_hWnd);
}

void CScrCaptureWnd::OnFinalMessage(HWND hWnd) {
    tray_.Remove();
    annotation_.ClearItems();
    UnregisterHotKey(hWnd, kHotKeyNextSession);
    UnregisterHotKey(hWnd, kHotKeyQuit);
    recognition_.DestroyWindows();
    selection_.CloseMutex();
    WindowImplBase::OnFinalMessage(hWnd);
    g_finished = true;
    g_instance = nullptr;
    delete this;
}
