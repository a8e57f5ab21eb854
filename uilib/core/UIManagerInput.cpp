// CPaintManagerUI message routing: painting through the back buffer, mouse (hover, capture
// while a button is held, wheel, cursor), keyboard to the focused control, tooltips and
// timers. Controls may be deleted by the notifications they send, so no control pointer is
// used after the event that may have removed it.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "uilib/controls/ControlUI.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/UIManagerImpl.h"
#include "uilib/render/RenderEngine.h"

namespace uilib {
void FlushAsyncNotify(CPaintManagerUI& pm, std::vector<TNotifyUI>& queue);
bool IsAsyncNotifyMessage(UINT msg);
} // namespace uilib

namespace {

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so under capture a point left of or above the client
// area stays negative (for example -5) instead of wrapping to 65531 as LOWORD would.
POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Builds one TEventUI and hands it to the control; a null control is ignored. wKeyState carries
// only MK_CONTROL and MK_SHIFT, read from GetKeyState, whose negative result means the key is
// down. Mouse-button bits are never set.
void Deliver(CControlUI* control, int type, POINT pt, WPARAM wParam, LPARAM lParam, wchar_t key = 0) {
    if (!control) return;
    TEventUI event;
    event.Type = type;
    event.pSender = control;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    event.chKey = key;
    event.dwTimestamp = ::GetTickCount();
    WORD keys = 0;
    if (::GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    if (::GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    event.wKeyState = keys;
    control->Event(event);
}

} // namespace

void CPaintManagerUI::Impl::EnsureBackBuffer(int cx, int cy) {
    // Reuses the buffer when it already covers the request. The bitmap is at least 1x1 so an empty
    // client still gets a DC. If creation fails, the old buffer stays as it was.
    if (backDC && backBitmap && backSize.cx >= cx && backSize.cy >= cy) return;
    uilib::WindowDC screen(hwnd);
    // Grow only: a shrinking window keeps its buffer, so resizing does not reallocate.
    SIZE size = {std::max<LONG>(cx, backSize.cx), std::max<LONG>(cy, backSize.cy)};
    uilib::BitmapHandle bitmap(
        ::CreateCompatibleBitmap(screen.Get(), std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy)));
    if (!bitmap) return;
    // The new bitmap is selected before the move assignment frees the old one, so a bitmap is
    // never destroyed while still selected into the DC.
    if (!backDC) backDC = uilib::MemoryDC(screen.Get());
    ::SelectObject(backDC.Get(), bitmap.Get());
    backBitmap = std::move(bitmap);
    backSize = size;
}

void CPaintManagerUI::Impl::LayoutIfNeeded() {
    if (!root || !hwnd) return;
    // Runs when either the manager's flag or the root's own update flag asks for it. Otherwise
    // repeated calls cost nothing.
    if (!layoutNeeded && !root->IsUpdateNeeded()) return;
    layoutNeeded = false;
    RECT client;
    ::GetClientRect(hwnd, &client);
    root->SetPos(client, true);
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    // Iterates a copy, so a filter may add or remove filters from inside its handler. The first
    // filter that sets handled decides lRes and stops the rest.
    std::vector<IMessageFilterUI*> filters = m_impl->preFilters;
    for (IMessageFilterUI* f : filters) {
        bool handled = false;
        LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = r;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    Impl& d = *m_impl;
    // Before Init there is no window, and every message goes unhandled.
    if (!d.hwnd) return false;
    {
        std::vector<IMessageFilterUI*> filters = d.filters;
        for (IMessageFilterUI* f : filters) {
            bool handled = false;
            LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
            if (handled) {
                lRes = r;
                return true;
            }
        }
    }
    // Hidden windows get no WM_PAINT: lay out before anything hit-tests the tree.
    if ((uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST) || uMsg == WM_SETCURSOR || uMsg == WM_MOUSEHOVER)
        d.LayoutIfNeeded();
    // Async notifications queued on the manager are delivered here, on the UI thread, when their
    // posted message arrives.
    if (uilib::IsAsyncNotifyMessage(uMsg)) {
        uilib::FlushAsyncNotify(*this, d.asyncNotify);
        lRes = 0;
        return true;
    }

    switch (uMsg) {
    case WM_ERASEBKGND:
        // Claims the background as erased so the system paints nothing that the full repaint would
        // overwrite, which would flicker.
        lRes = 1;
        return true;

    case WM_PAINT: {
        d.LayoutIfNeeded();
        // The update region, not just its bounding box, limits the back-buffer drawing: a
        // few separate strips cost their own area only.
        uilib::RegionHandle update(::CreateRectRgn(0, 0, 0, 0));
        // Read before BeginPaint, which validates the window and empties the update region. When
        // the region is empty or the call fails, the clip is cleared and only rcPaint bounds the
        // drawing.
        bool hasRegion = update && ::GetUpdateRgn(d.hwnd, update.Get(), FALSE) > NULLREGION;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(d.hwnd, &ps);
        if (d.root && dc && !d.backBuffered) {
            // BeginPaint's DC is already clipped to the update region.
            d.inPaint = true;
            {
                CRenderClip clip;
                CRenderClip::GenerateClip(dc, ps.rcPaint, clip);
                d.root->DoPaint(dc, ps.rcPaint, nullptr);
            }
            d.inPaint = false;
        } else if (d.root && dc) {
            RECT client;
            ::GetClientRect(d.hwnd, &client);
            d.EnsureBackBuffer(client.right, client.bottom);
            if (d.backDC) {
                d.inPaint = true;
                ::SelectClipRgn(d.backDC.Get(), hasRegion ? update.Get() : nullptr);
                {
                    CRenderClip clip;
                    CRenderClip::GenerateClip(d.backDC.Get(), ps.rcPaint, clip);
                    d.root->DoPaint(d.backDC.Get(), ps.rcPaint, nullptr);
                }
                ::SelectClipRgn(d.backDC.Get(), nullptr);
                d.inPaint = false;
                ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                         ps.rcPaint.bottom - ps.rcPaint.top, d.backDC.Get(), ps.rcPaint.left, ps.rcPaint.top,
                         SRCCOPY);
            }
        }
        ::EndPaint(d.hwnd, &ps);
        // EndPaint is reached on every path, so the region is validated even with no root and
        // WM_PAINT does not repeat.
        lRes = 0;
        return true;
    }

    case WM_PRINTCLIENT: {
        if (!d.root) return false;
        d.LayoutIfNeeded();
        RECT client;
        ::GetClientRect(d.hwnd, &client);
        // wParam is the caller's DC. The whole client area is drawn into it directly, without the
        // back buffer.
        d.root->DoPaint(reinterpret_cast<HDC>(wParam), client, nullptr);
        lRes = 0;
        return true;
    }

    case WM_SIZE:
        if (d.root) {
            d.layoutNeeded = true;
            d.LayoutIfNeeded();
        }
        Invalidate();
        if (d.focus) Deliver(d.focus, UIEVENT_WINDOWSIZE, d.lastMouse, wParam, lParam);
        // Returns false so default processing of WM_SIZE still runs after the relayout and full
        // invalidate.
        return false;

    case WM_TIMER:
        // Maps the window timer id back to the control and its local id; unknown ids go to default
        // handling. Returning right after Deliver matters, because the handler may kill timers and
        // change the vector being iterated.
        for (const auto& t : d.timers) {
            if (t.winId == wParam) {
                Deliver(t.control, UIEVENT_TIMER, d.lastMouse, t.localId, lParam);
                lRes = 0;
                return true;
            }
        }
        return false;

    case WM_MOUSEMOVE: {
        // One TrackMouseEvent request per tracking period asks for WM_MOUSEHOVER after 400 ms and
        // for WM_MOUSELEAVE; the flag avoids re-arming on every move.
        if (!d.mouseTracking) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, d.hwnd, 400};
            ::TrackMouseEvent(&tme);
            d.mouseTracking = true;
        }
        POINT pt = PointOf(lParam);
        d.lastMouse = pt;
        CControlUI* newHover = FindControl(pt);
        // A control owned by another manager counts as no control.
        if (newHover && newHover->GetManager() != this) newHover = nullptr;
        if (newHover != d.hover) {
            if (d.tooltip) ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, FALSE, 0);
            // The old pointer is taken first so hover already names the new control while the
            // leave and enter handlers run.
            CControlUI* old = d.hover;
            d.hover = newHover;
            if (old) Deliver(old, UIEVENT_MOUSELEAVE, pt, wParam, lParam);
            if (d.hover) Deliver(d.hover, UIEVENT_MOUSEENTER, pt, wParam, lParam);
            // A new control under the mouse gets its own hover timer.
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, d.hwnd, 400};
            ::TrackMouseEvent(&tme);
        }
        // While a button is held, the pressed control receives every move, even outside its
        // bounds, in place of the control under the mouse.
        if (d.eventClick)
            Deliver(d.eventClick, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
        else if (d.hover)
            Deliver(d.hover, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
        return false;
    }

    case WM_MOUSELEAVE: {
        d.mouseTracking = false;
        if (d.tooltip) ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, FALSE, 0);
        // During a press the hover control is kept, so leaving the window does not send the
        // pressed control a leave.
        if (d.hover && !d.eventClick) {
            CControlUI* old = d.hover;
            d.hover = nullptr;
            Deliver(old, UIEVENT_MOUSELEAVE, d.lastMouse, wParam, lParam);
        }
        return false;
    }

    case WM_MOUSEHOVER: {
        // The hover request ends once it fires, so the next move must re-arm tracking.
        d.mouseTracking = false;
        POINT pt = PointOf(lParam);
        CControlUI* control = FindControl(pt);
        if (!control || control != d.hover) return false;
        Deliver(control, UIEVENT_MOUSEHOVER, pt, wParam, lParam);
        // Checked again because the hover handler may have changed or removed the hover control.
        if (d.hover == control) ShowToolTip(control, pt);
        return false;
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT pt = PointOf(lParam);
        d.lastMouse = pt;
        if (d.tooltip) ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, FALSE, 0);
        CControlUI* control = FindControl(pt);
        if (!control || control->GetManager() != this) return false;
        // Set before SetFocus so the check below can tell whether the focus handlers cleared it.
        d.eventClick = control;
        SetFocus(control);
        if (d.eventClick != control) return false; // focus handlers removed it
        // Capture keeps moves and the button-up coming when the mouse leaves the window.
        SetCapture();
        Deliver(control, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
        return false;
    }

    case WM_LBUTTONUP: {
        POINT pt = PointOf(lParam);
        d.lastMouse = pt;
        CControlUI* control = d.eventClick;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED synchronously. With
        // eventClick already null, that case sends no second BUTTONUP.
        d.eventClick = nullptr;
        ReleaseCapture();
        if (control) Deliver(control, UIEVENT_BUTTONUP, pt, wParam, lParam);
        return false;
    }

    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        POINT pt = PointOf(lParam);
        d.lastMouse = pt;
        CControlUI* control = FindControl(pt);
        if (!control || control->GetManager() != this) return false;
        Deliver(control, uMsg == WM_RBUTTONDOWN ? UIEVENT_RBUTTONDOWN : UIEVENT_RBUTTONUP, pt, wParam,
                lParam);
        return false;
    }

    case WM_CONTEXTMENU: {
        POINT pt = PointOf(lParam);
        ::ScreenToClient(d.hwnd, &pt);
        CControlUI* control = FindControl(pt);
        if (control) Deliver(control, UIEVENT_CONTEXTMENU, pt, wParam, lParam);
        return false;
    }

    case WM_CAPTURECHANGED:
        // Capture taken away (a menu, another window): end the press without a click.
        if (d.eventClick && reinterpret_cast<HWND>(lParam) != d.hwnd) {
            CControlUI* control = d.eventClick;
            d.eventClick = nullptr;
            Deliver(control, UIEVENT_BUTTONUP, POINT{-10000, -10000}, 0, 0);
        }
        return false;

    case WM_MOUSEWHEEL: {
        POINT pt = PointOf(lParam);
        ::ScreenToClient(d.hwnd, &pt);
        d.lastMouse = pt;
        CControlUI* control = FindControl(pt);
        if (!control || control->GetManager() != this) return false;
        int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // Only the sign of the delta counts: -120 and -360 each give one SB_LINEDOWN, and 120
        // gives SB_LINEUP. Returning true keeps the wheel from going on to default handling.
        Deliver(control, UIEVENT_SCROLLWHEEL, pt, MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0), lParam);
        lRes = 0;
        return true;
    }

    case WM_SETCURSOR: {
        // Non-client hit codes such as the sizing borders keep the system's cursors.
        if (LOWORD(lParam) != HTCLIENT) return false;
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(d.hwnd, &pt);
        // During a press the pressed control chooses the cursor.
        CControlUI* control = d.eventClick ? d.eventClick : FindControl(pt);
        if (!control || !(control->GetControlFlags() & UIFLAG_SETCURSOR)) return false;
        Deliver(control, UIEVENT_SETCURSOR, pt, wParam, lParam);
        // TRUE tells the system the cursor is set, so default handling does not reset it.
        lRes = TRUE;
        return true;
    }

    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_CHAR: {
        if (!d.focus) return false;
        int type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN
                   : uMsg == WM_KEYUP ? UIEVENT_KEYUP
                   : uMsg == WM_CHAR  ? UIEVENT_CHAR
                                      : UIEVENT_SYSKEY;
        // chKey is wParam cut to wchar_t. It is a character only for WM_CHAR and a virtual-key
        // code otherwise. Returning false lets default handling of system keys still run.
        Deliver(d.focus, type, d.lastMouse, wParam, lParam, wchar_t(wParam));
        return false;
    }

    case WM_KILLFOCUS:
        if (d.tooltip) ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, FALSE, 0);
        return false;

    default:
        return false;
    }
}

void CPaintManagerUI::ShowToolTip(CControlUI* control, POINT pt) {
    Impl& d = *m_impl;
    CDuiString text = control->GetToolTip();
    // An empty tooltip shows nothing. Any previous tip was already hidden when hover changed.
    if (text.IsEmpty()) return;
    if (!d.tooltip) {
        // Created once and owned by this window. The single tool is identified by hwnd with uId 0,
        // so later updates address the same tool.
        d.tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, d.hwnd, nullptr,
                                      CPaintManagerUI::GetInstance(), nullptr);
        if (!d.tooltip) return;
        TOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        // A tracking tool with TTF_ABSOLUTE is placed exactly where TTM_TRACKPOSITION says, not
        // beside the cursor by the system.
        ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti.hwnd = d.hwnd;
        ti.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(d.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(d.tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = d.hwnd;
    ti.lpszText = const_cast<wchar_t*>(text.GetData());
    ::SendMessageW(d.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    POINT screen = pt;
    ::ClientToScreen(d.hwnd, &screen);
    ::SendMessageW(d.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x + 12, screen.y + 20));
    ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    d.tooltipOwner = control;
}

HWND CPaintManagerUI::GetToolTipWindow() const {
    return m_impl->tooltip;
}
