// The capture window's selection branches: every change of the insets, the mouse before a
// region is fixed, detection results, the magnifier's repaint and the return to selecting.
#include "capturo/app/ScrCaptureWnd.h"

#include "capturo/app/PartialPaint.h"
#include "capturo/app/SessionTrace.h"

namespace {

POINT PointFromLParam(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

void CScrCaptureWnd::SetSelectionInsets(const tagSelectionInsets& next) {
    // What the screen shows: the stored insets may already be ahead of it (a drag stores first).
    const RECT before = selection_.ShownRect();
    SavedUpdateRegion pending(m_hWnd);
    selection_.Apply(next, images_.MaskName());
    // The controls asked for the whole mask; only the moved edges and the overlay changed.
    pending.DiscardNewInvalidation();
    for (const RECT& area : SelectionChangeAreas(before, GetSelectionRect(), kFrameReach))
        m_pm.Invalidate(area);
    RepaintMagnifier();
}

// ---- mouse branches ----

LRESULT CScrCaptureWnd::OnMouseMoveMessage(LPARAM lParam, BOOL& bHandled) {
    if (selection_.IsFixed()) {
        detection_.Block();
        annotation_.OnMouseMove(PointFromLParam(lParam));
        return 0;
    }
    if (GetKeyState(VK_LBUTTON) < 0) return ContinueDrag(PointFromLParam(lParam), bHandled);
    if (detection_.TryBegin()) {
        TraceStep("detect");
        detection_.StartPass(m_hWnd);
    }
    return 0;
}

LRESULT CScrCaptureWnd::OnLButtonDownMessage(LPARAM lParam, BOOL& bHandled) {
    if (selection_.IsFixed()) {
        annotation_.OnLButtonDown(PointFromLParam(lParam));
        return 0;
    }
    annotation_.OnRegionPress();
    selection_.BeginDrag(PointFromLParam(lParam));
    magnifier_.SetShown(true);
    bHandled = TRUE;
    return 0;
}

// After fixing, the tools' release runs too: with no tool engaged it only brings the
// toolbar out and ends the press.
LRESULT CScrCaptureWnd::OnLButtonUpMessage(LPARAM lParam) {
    if (!selection_.IsFixed()) FixRegion();
    annotation_.OnLButtonUp(PointFromLParam(lParam));
    return 0;
}

LRESULT CScrCaptureWnd::ContinueDrag(POINT p, BOOL& bHandled) {
    tagSelectionInsets next{};
    switch (selection_.DragTo(p, next)) {
    case CSelection::DragStep::NoPress:
        bHandled = TRUE;
        return 0;
    case CSelection::DragStep::NoMove:
        return 0;
    case CSelection::DragStep::Moved:
        break;
    }
    selection_.Store(next);
    selection_.ShowSelectionFrame();
    SetSelectionInsets(next);
    detection_.Block();
    return 0;
}

// A click without a move keeps the insets of the window last detected.
void CScrCaptureWnd::FixRegion() {
    selection_.SetFixed(true);
    selection_.ShowSelectionFrame();
    SetSelectionInsets(selection_.Insets());
    magnifier_.SetShown(false);
    selection_.EndDrag();
}

// Runs on the UI thread while the detection worker waits in SendMessage.
LRESULT CScrCaptureWnd::OnDetectionResult(WPARAM found, const RECT& rect) {
    TraceStep("detected");
    // The worker enabled the window again; the focus can only be given on this thread. A waiting
    // window leaves it where it is (on a pin just made, say).
    if (!waiting_) ::SetFocus(m_hWnd);
    if (found) {
        const tagSelectionInsets next = InsetsFromRect(GetScreenRect(), selection_.Mapping().ToWindow(rect));
        if (next != selection_.Insets()) {
            SetSelectionInsets(next);
            selection_.ShowDetectionFrame();
        }
    }
    detection_.End();
    RepaintMagnifier();
    return 0;
}

// ---- the magnifier overlay ----

bool CScrCaptureWnd::PaintOverlay(HDC dc) {
    const bool painted = magnifier_.Paint(dc, m_hWnd, GetScreenRect(), selection_.Insets());
    if (magnifier_.TakeFirstNotePaint()) SetTimer(m_hWnd, kColourNoteTimer, 1000, nullptr);
    return painted;
}

// Showing or hiding the panel repaints where it is or will be.
void CScrCaptureWnd::SetMagnifierShown(bool shown) {
    if (magnifier_.SetShown(shown)) RepaintMagnifier();
}

void CScrCaptureWnd::RepaintMagnifier() {
    magnifier_.Invalidate(m_pm, GetScreenRect(), selection_.Insets());
}

// ---- back to selecting ----

void CScrCaptureWnd::ResetSelection(bool keepFixed) {
    detection_.End();
    selection_.SetFixed(keepFixed);
    selection_.DisableSelectionFrame();
    magnifier_.SetShown(!keepFixed);
    annotation_.ResetTools();
    POINT cursor{};
    GetCursorPos(&cursor);
    const POINT p = selection_.Mapping().ToWindow(cursor);
    ::SendMessageW(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}
