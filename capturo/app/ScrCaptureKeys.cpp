// The capture window's keys besides Esc: pixel steps of the cursor and the selection, the
// shortcuts of the commands, copying the colour under the cursor, and pinning the selection.
#include "capturo/app/ScrCaptureWnd.h"

#include "capturo/annotate/Commands.h"
#include "capturo/app/MagnifierLayout.h"
#include "capturo/ocr/ResultExport.h"

namespace {

bool ArrowStep(WPARAM key, int& dx, int& dy) {
    dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
    dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
    return dx != 0 || dy != 0;
}

bool Held(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

bool CScrCaptureWnd::OnSessionKey(WPARAM key) {
    if (waiting_ || annotation_.TextBoxHasFocus()) return false;
    const bool ctrl = Held(VK_CONTROL);
    int dx = 0, dy = 0;
    const bool arrow = ArrowStep(key, dx, dy);
    if (!selection_.IsFixed()) {
        if (arrow) MoveCursorByKey(dx, dy);
    } else if (arrow) {
        StepSelectionByKey(dx, dy, Held(VK_SHIFT));
        return true;
    } else if (key == VK_RETURN) {
        SendCommand(kCmdCopyAndExit);
        return true;
    } else if (ctrl) {
        switch (key) {
        case 'C':
            SendCommand(kCmdCopyAndExit);
            return true;
        case 'S':
            SendCommand(kCmdSave);
            return true;
        case 'Z':
            SendCommand(kCmdUndo);
            return true;
        case 'T':
            SendCommand(kCmdPinToScreen);
            return true;
        default:
            return false;
        }
    }
    if (arrow) return true;
    if (key != 'C') return false;
    CopyColourUnderCursor();
    return true;
}

// The cursor itself moves, so the move that follows is the one a mouse would make: it starts a
// detection pass, or drags the corner while the left button is held.
void CScrCaptureWnd::MoveCursorByKey(int dx, int dy) {
    POINT p{};
    GetCursorPos(&p);
    SetCursorPos(p.x + dx, p.y + dy);
    GetCursorPos(&p);
    ScreenToClient(m_hWnd, &p);
    ::SendMessageW(m_hWnd, WM_MOUSEMOVE, Held(VK_LBUTTON) ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    RepaintMagnifier();
}

void CScrCaptureWnd::StepSelectionByKey(int dx, int dy, bool resize) {
    const bool toolActive = annotation_.IsToolActive();
    const RECT items = toolActive ? RecomputeItemsBounds() : RECT{};
    const tagSelectionInsets next =
        KeyStepSelection(selection_.Insets(), GetScreenRect(), dx, dy, resize, toolActive, items);
    if (next == selection_.Insets()) return;
    SetSelectionInsets(next);
    PlaceToolbar();
}

// The pixel as the window shows it, in the notation the magnifier uses at this moment.
void CScrCaptureWnd::CopyColourUnderCursor() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_hWnd, &p);
    COLORREF pixel = CLR_INVALID;
    {
        uilib::WindowDC dc(m_hWnd);
        if (dc) pixel = GetPixel(dc.Get(), p.x, p.y);
    }
    if (pixel == CLR_INVALID) return;
    if (!CopyTextToClipboard(m_hWnd, ColourClipboardText(pixel, Held(VK_CONTROL)))) return;
    // The note's second starts when it is first painted (PaintOverlay), however busy the machine.
    KillTimer(m_hWnd, kColourNoteTimer);
    magnifier_.SetCopiedNote(true);
    RepaintMagnifier();
}

void CScrCaptureWnd::EndColourNote() {
    KillTimer(m_hWnd, kColourNoteTimer);
    magnifier_.SetCopiedNote(false);
    RepaintMagnifier();
}

// The pin shows before the session ends, so that a one-shot instance sees it and stays; it
// takes the focus after, since the end of a session brings the capture window to the top.
void CScrCaptureWnd::PinSelection() {
    if (!selection_.IsFixed()) return;
    const RECT selection = GetSelectionRect();
    uilib::BitmapHandle picture = ComposeSelection();
    const POINT place = selection_.Mapping().ToScreen(POINT{selection.left, selection.top});
    const bool pinned = picture && pins_.Pin(std::move(picture), place);
    EndSession();
    if (pinned) pins_.ActivateNewest();
}

void CScrCaptureWnd::OnLastPinClosed() {
    if (resident_ || !waiting_) return;
    QuitProcess();
}
