// The overlay paint: the size label always, the magnifier panel while shown.
#include "capturo/app/MagnifierOverlay.h"

#include "capturo/app/MagnifierUI.h"

namespace {

// The third line for a second after the C key.
const std::wstring kCopiedHint = L"颜色已复制";

} // namespace

// Cover uses control_ without a check, so this must succeed before Cover is called; Invalidate
// checks control_ itself.
bool CMagnifierOverlay::BindControl(CPaintManagerUI& manager) {
    control_ = manager.FindControl(L"magnifier");
    return control_ != nullptr;
}

void CMagnifierOverlay::Cover(const RECT& screen, const CScreenMapping& mapping,
                              const std::vector<RECT>& monitorAreas) {
    // The mapping and the areas kept here serve every later cursor and layout computation.
    mapping_ = mapping;
    monitorAreas_ = monitorAreas;
    control_->SetPos(screen);
}

POINT CMagnifierOverlay::CursorInWindow() const {
    POINT c{};
    GetCursorPos(&c);
    // GetCursorPos gives screen pixels; the mapping turns them into the window's coordinates.
    return mapping_.ToWindow(c);
}

RECT CMagnifierOverlay::PanelRect() const {
    return MagnifierPanelRect(CursorInWindow(), geometry_, monitorAreas_);
}

bool CMagnifierOverlay::SetShown(bool shown) {
    const bool changed = shown_ != shown;
    shown_ = shown;
    // Reports only a change, so a caller can skip repainting when the state is unchanged.
    return changed;
}

bool CMagnifierOverlay::TakeFirstNotePaint() {
    // True just once, and only after a paint has shown the copied note.
    if (!notePainted_ || noteTaken_) return false;
    noteTaken_ = true;
    return true;
}

bool CMagnifierOverlay::Paint(HDC dc, HWND window, const RECT& screen, const tagSelectionInsets& insets) {
    sizeText_ = SelectionSizeText(screen, insets);
    const POINT labelOrigin = SizeLabelOrigin(screen, insets, monitorAreas_);
    DrawSizeLabel(dc, sizeText_, labelOrigin);
    // Recorded so that the next Invalidate erases the label's old place.
    lastLabelRect_ = RECT{labelOrigin.x, labelOrigin.y, labelOrigin.x + SizeLabelDrawnWidth(sizeText_),
                          labelOrigin.y + kSizeLabelHeight};
    if (!shown_ && !copiedNote_) {
        // Cleared so that the next Invalidate has no stale panel place to repaint.
        lastPanelRect_ = RECT{};
        return true;
    }
    const POINT c = CursorInWindow();
    const RECT panel = MagnifierPanelRect(c, geometry_, monitorAreas_);
    const RECT zoom = MagnifierZoomRect(panel, geometry_);
    const RECT source = MagnifierSourceRect(c, geometry_);
    COLORREF pixel = 0;
    {
        // The colour is read from what the window itself shows under the cursor. The block
        // releases the window DC before drawing starts.
        uilib::WindowDC windowDC(window);
        pixel = GetPixel(windowDC.Get(), c.x, c.y);
    }
    // GetKeyState's high bit, and so a negative value, means Ctrl is down, which selects
    // hexadecimal.
    colorText_ = PixelColourText(pixel, GetKeyState(VK_CONTROL) < 0);
    lastPanelRect_ = panel;
    // Latches: once a paint has shown the copied note, it stays set.
    notePainted_ = notePainted_ || copiedNote_;
    return DrawMagnifier(dc, colorText_, panel, zoom, source, sizeText_,
                         copiedNote_ ? kCopiedHint : hintText_);
}

// The panel and the label are all that the overlay draws, so only their old and new places
// need painting.
void CMagnifierOverlay::Invalidate(CPaintManagerUI& manager, const RECT& screen,
                                   const tagSelectionInsets& insets) {
    if (!control_) return;
    // The old places are repainted first, so drawings left where the panel and label were are
    // erased; the new places are computed as Paint computes them.
    manager.Invalidate(lastPanelRect_);
    manager.Invalidate(lastLabelRect_);
    if (shown_ || copiedNote_) manager.Invalidate(PanelRect());
    const std::wstring text = SelectionSizeText(screen, insets);
    const POINT o = SizeLabelOrigin(screen, insets, monitorAreas_);
    manager.Invalidate(RECT{o.x, o.y, o.x + SizeLabelDrawnWidth(text), o.y + kSizeLabelHeight});
}
