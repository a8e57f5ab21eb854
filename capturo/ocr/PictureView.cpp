// The picture view: hover hit test, badge and highlight (see the header).
#include "capturo/ocr/PictureView.h"

#include "capturo/annotate/Rendering.h"
#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/ResultLayout.h"

#include <cwchar>

// Returns this only for the exact name "CButtonUser", so the library's interface lookup can find
// this class; a null or any other name falls through to the button base.
LPVOID CButtonUser::GetInterface(LPCTSTR pstrName) {
    if (pstrName && std::wcscmp(pstrName, L"CButtonUser") == 0) return this;
    return CButtonUI::GetInterface(pstrName);
}

// Keeps only each block's box, in engine order, so element k - 1 holds block k, matching the
// 1-based numbers sent to the owner; the badge and highlight are left as they are.
void CButtonUser::SetBlocks(const std::vector<tagScShape>& blocks) {
    boxes_.clear();
    boxes_.reserve(blocks.size());
    for (const tagScShape& b : blocks)
        boxes_.push_back(RECT{b.left, b.top, b.right, b.bottom});
}

// Block 0, which the hover messages use for "no block", and any number past the list return false
// with `box` untouched.
bool CButtonUser::BlockBox(int n, RECT& box) const {
    if (n < 1 || n > int(boxes_.size())) return false;
    box = boxes_[size_t(n) - 1];
    return true;
}

void CButtonUser::SetBadge(POINT position, const std::wstring& text) {
    badge_ = position;
    badgeText_ = text;
    Invalidate();
}

void CButtonUser::ClearBadge() {
    badgeText_.clear();
    highlight_ = false;
    Invalidate();
}

// The hover handling runs first, then every event, these two included, still reaches the button
// base.
void CButtonUser::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_MOUSEMOVE)
        OnMouseMove(event);
    else if (event.Type == UIEVENT_MOUSELEAVE)
        OnMouseLeave();
    CButtonUI::DoEvent(event);
}

// Each move drops the highlight and posts a fit request, so the owner handles it after this event.
// The hit test uses the mouse relative to the control: a mouse at (130, 90) over a control at
// (100, 50) tests (30, 40).
void CButtonUser::OnMouseMove(const TEventUI& event) {
    highlight_ = false;
    if (owner_) ::PostMessageW(owner_, kMsgPictureFit, 0, 0);
    const RECT& pos = GetPos();
    const POINT p{event.ptMouse.x - pos.left, event.ptMouse.y - pos.top};
    const std::vector<int> hits = BlocksUnderPoint(boxes_, zoom_, p);
    // With overlapping blocks each hit is marked in turn and the owner told of each one; the last
    // hit's badge, number and highlight are what remain painted.
    for (int k : hits) {
        const RECT scaled = ScaleBox(boxes_[size_t(k) - 1], zoom_);
        badge_ = POINT{scaled.left, scaled.top};
        highlight_ = true;
        badgeText_ = std::to_wstring(k);
        highlightRect_ = scaled;
        Invalidate();
        // Sent, so the result window has marked the row before the next block is looked at.
        if (owner_) ::SendMessageW(owner_, kMsgBlockHover, WPARAM(k), 1);
    }
    // Nothing under the mouse: the owner gets block 0 and the badge is hidden; the highlight was
    // already dropped above.
    if (hits.empty()) {
        if (owner_) ::SendMessageW(owner_, kMsgBlockHover, 0, 0);
        badgeText_.clear();
        Invalidate();
    }
}

// Same clearing as an empty hit, but without the fit request.
void CButtonUser::OnMouseLeave() {
    if (owner_) ::SendMessageW(owner_, kMsgBlockHover, 0, 0);
    highlight_ = false;
    badgeText_.clear();
    Invalidate();
}

// The base paints the picture first, so badge and highlight lie over it; the text is painted after
// the highlight so it stays on top.
bool CButtonUser::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
    CControlUI::DoPaint(hDC, rcPaint, pStopControl);
    if (badgeText_.empty()) return true;
    const RECT& pos = GetPos();
    // Turns the control-relative badge position into the point the badge is drawn at.
    const POINT anchor = BadgeAnchor(POINT{pos.left, pos.top}, badge_);
    PaintBadgeImage(hDC, anchor);
    if (highlight_) PaintHighlight(hDC);
    PaintBadgeText(hDC, anchor);
    // The highlight stays while the mouse is over the block: repaints from elsewhere (the floating
    // window showing, its shadow) would otherwise take it away at once.
    return true;
}

// The badge image is picked by the number's length; with no manager, no image, no bitmap or no
// memory DC the image is skipped and the text still painted.
void CButtonUser::PaintBadgeImage(HDC dc, POINT anchor) {
    if (!m_pManager) return;
    const TImageInfo* image = m_pManager->GetImageEx(BadgeImageForLength(badgeText_.size()));
    if (!image || !image->hBitmap) return;
    uilib::MemoryDC memory(dc);
    if (!memory) return;
    uilib::ScopedSelect select(memory.Get(), image->hBitmap);
    // Constant alpha 255 with AC_SRC_ALPHA lets the bitmap's own per-pixel alpha decide the blend,
    // at the image's natural size.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, anchor.x, anchor.y, image->nX, image->nY, memory.Get(), 0, 0, image->nX, image->nY,
                 blend);
}

// The stored box is relative to the control, so the control's position is added; left and top are
// moved in by one pixel.
void CButtonUser::PaintHighlight(HDC dc) {
    const RECT& pos = GetPos();
    const RECT r{pos.left + highlightRect_.left + 1, pos.top + highlightRect_.top + 1,
                 pos.left + highlightRect_.right, pos.top + highlightRect_.bottom};
    CRenderEngine::DrawColor(dc, r, 0x50450000);
}

void CButtonUser::PaintBadgeText(HDC dc, POINT anchor) {
    // A font is made for each paint and freed by its handle at the end; the DC's old font,
    // background mode and text colour are put back so later painting on it is unchanged.
    uilib::FontHandle font(
        ::CreateFontW(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, FF_SWISS, kUiFaceName));
    uilib::ScopedSelect select(dc, font.Get());
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, RGB(255, 255, 255));
    ::TextOutW(dc, anchor.x + 4, anchor.y, badgeText_.c_str(), int(badgeText_.size()));
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}
