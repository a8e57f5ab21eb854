// CScrollBarUI: geometry of buttons, rail and thumb; dragging, clicking and painting.
#include "uilib/controls/ScrollBarUI.h"

#include <algorithm>

#include "uilib/controls/ContainerUI.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/render/RenderEngine.h"

namespace {

const int kDefaultThickness = 16;
const int kMinThumb = 8;

} // namespace

CScrollBarUI::CScrollBarUI() {
    // Both fixed dimensions are set to the default thickness, so the bar is 16 pixels thick
    // whichever way it is turned later by SetHorizontal or the "hor" attribute.
    m_cxyFixed = {kDefaultThickness, kDefaultThickness};
}

LPCTSTR CScrollBarUI::GetClass() const {
    return L"ScrollBarUI";
}

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"ScrollBar") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

CContainerUI* CScrollBarUI::GetOwner() const {
    return m_pOwner;
}
void CScrollBarUI::SetOwner(CContainerUI* pOwner) {
    m_pOwner = pOwner;
}
bool CScrollBarUI::IsHorizontal() const {
    return m_bHorizontal;
}
void CScrollBarUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
}
int CScrollBarUI::GetScrollRange() const {
    return m_nRange;
}

// A negative range becomes 0. The position is pulled back inside the new range, and the layout is
// redone so the thumb's size and offset match the new range.
void CScrollBarUI::SetScrollRange(int nRange) {
    m_nRange = std::max(0, nRange);
    m_nScrollPos = std::min(m_nScrollPos, m_nRange);
    SetPos(m_rcItem, true);
}

int CScrollBarUI::GetScrollPos() const {
    return m_nScrollPos;
}

// The position is clamped to [0, m_nRange], so with a range of 100 a request for 150 becomes 100.
// A value that ends up equal to the current one returns early, with no relayout and no repaint.
void CScrollBarUI::SetScrollPos(int nPos) {
    nPos = std::max(0, std::min(nPos, m_nRange));
    if (nPos == m_nScrollPos) return;
    m_nScrollPos = nPos;
    SetPos(m_rcItem, true);
    Invalidate();
}

int CScrollBarUI::GetLineSize() const {
    return m_nLineSize;
}
// Zero or negative sizes are ignored and the previous line step is kept.
void CScrollBarUI::SetLineSize(int nSize) {
    if (nSize > 0) m_nLineSize = nSize;
}
bool CScrollBarUI::GetShowButton1() const {
    return m_bShowButton1;
}
void CScrollBarUI::SetShowButton1(bool bShow) {
    m_bShowButton1 = bShow;
    SetPos(m_rcItem, true);
}
bool CScrollBarUI::GetShowButton2() const {
    return m_bShowButton2;
}
void CScrollBarUI::SetShowButton2(bool bShow) {
    m_bShowButton2 = bShow;
    SetPos(m_rcItem, true);
}
RECT CScrollBarUI::GetThumbRect() const {
    return m_rcThumb;
}
RECT CScrollBarUI::GetButton1Rect() const {
    return m_rcButton1;
}
RECT CScrollBarUI::GetButton2Rect() const {
    return m_rcButton2;
}

void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    // Work along the bar's own axis: "length" runs top to bottom (or left to right).
    int start = m_bHorizontal ? rc.left : rc.top;
    int end = m_bHorizontal ? rc.right : rc.bottom;
    int thickness = m_bHorizontal ? rc.bottom - rc.top : rc.right - rc.left;
    // Each shown button is as long as the bar is thick, but never more than half the bar's length,
    // so both buttons always fit. For example, a bar 200 long and 16 thick gets two 16-pixel
    // buttons, while a bar 20 long gets two 10-pixel buttons.
    int b1 = m_bShowButton1 ? std::min(thickness, (end - start) / 2) : 0;
    int b2 = m_bShowButton2 ? std::min(thickness, (end - start) / 2) : 0;
    auto span = [&](int a, int b) {
        return m_bHorizontal ? RECT{a, rc.top, b, rc.bottom} : RECT{rc.left, a, rc.right, b};
    };
    m_rcButton1 = span(start, start + b1);
    m_rcButton2 = span(end - b2, end);
    int railStart = start + b1, railEnd = end - b2;
    int rail = std::max(0, railEnd - railStart);
    int view =
        m_bHorizontal ? (m_pOwner ? m_pOwner->GetWidth() : rail) : (m_pOwner ? m_pOwner->GetHeight() : rail);
    // The thumb's share of the rail is view / (view + range). The product is widened to long long
    // so that rail * view cannot overflow. For example, with a 168-pixel rail, a 400-pixel view
    // and a range of 400, the thumb is 168 * 400 / 800 = 84. With no range, the thumb fills the
    // whole rail.
    int thumb = m_nRange > 0 && view + m_nRange > 0 ? int((long long)rail * view / (view + m_nRange)) : rail;
    // The thumb is at least kMinThumb long but never longer than the rail. A 5-pixel rail
    // therefore gets a 5-pixel thumb and leaves no travel.
    thumb = std::min(rail, std::max(kMinThumb, thumb));
    int travel = rail - thumb;
    // The position is scaled onto the travel. Continuing the example, travel 84 with position 200
    // of 400 gives an offset of 42. A range of 0 keeps the offset at 0 and avoids dividing by
    // zero.
    int offset = m_nRange > 0 ? int((long long)travel * m_nScrollPos / m_nRange) : 0;
    m_rcThumb = span(railStart + offset, railStart + offset + thumb);
}

CScrollBarUI::Part CScrollBarUI::HitPart(POINT pt) const {
    // The thumb is tested first, so it wins over any part it overlaps. The test order decides the
    // result.
    if (::PtInRect(&m_rcThumb, pt)) return kThumb;
    if (m_bShowButton1 && ::PtInRect(&m_rcButton1, pt)) return kButton1;
    if (m_bShowButton2 && ::PtInRect(&m_rcButton2, pt)) return kButton2;
    if (!::PtInRect(&m_rcItem, pt)) return kNone;
    // Points inside the bar that are not on the thumb or a shown button are split by the thumb's
    // leading edge into the rail before it and the rail after it.
    bool before = m_bHorizontal ? pt.x < m_rcThumb.left : pt.y < m_rcThumb.top;
    return before ? kRailBefore : kRailAfter;
}

void CScrollBarUI::ScrollOwnerTo(int nPos) {
    // With no owner, the bar moves only itself, and SetScrollPos clamps the value. With an owner,
    // only this bar's axis of the owner's scroll position changes, and the other axis is kept.
    if (!m_pOwner) {
        SetScrollPos(nPos);
        return;
    }
    SIZE pos = m_pOwner->GetScrollPos();
    if (m_bHorizontal)
        pos.cx = nPos;
    else
        pos.cy = nPos;
    m_pOwner->SetScrollPos(pos);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    // A disabled bar ignores every event, including the wheel.
    if (!IsEnabled()) return;
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
        // The pressed part, the mouse point and the current position are saved as the anchor that
        // a thumb drag measures from on later mouse moves.
        m_pushedPart = HitPart(event.ptMouse);
        m_ptLastMouse = event.ptMouse;
        m_nLastScrollPos = m_nScrollPos;
        // One page step is the bar's own length along its axis, and never less than 1.
        int page = std::max(1, m_bHorizontal ? GetWidth() : GetHeight());
        if (m_pushedPart == kButton1)
            ScrollOwnerTo(m_nScrollPos - m_nLineSize);
        else if (m_pushedPart == kButton2)
            ScrollOwnerTo(m_nScrollPos + m_nLineSize);
        else if (m_pushedPart == kRailBefore)
            ScrollOwnerTo(m_nScrollPos - page);
        else if (m_pushedPart == kRailAfter)
            ScrollOwnerTo(m_nScrollPos + page);
        Invalidate();
        return;
    }
    case UIEVENT_BUTTONUP:
        m_pushedPart = kNone;
        Invalidate();
        return;
    case UIEVENT_MOUSEMOVE: {
        if (m_pushedPart == kThumb) {
            // The rail is recomputed as the gap between the two button rects. A hidden button has
            // a zero-length rect at its end of the bar, so this gap matches the rail that SetPos
            // used.
            int rail = m_bHorizontal ? (m_rcButton2.left - m_rcButton1.right)
                                     : (m_rcButton2.top - m_rcButton1.bottom);
            int thumb = m_bHorizontal ? m_rcThumb.right - m_rcThumb.left : m_rcThumb.bottom - m_rcThumb.top;
            int travel = rail - thumb;
            int moved = m_bHorizontal ? event.ptMouse.x - m_ptLastMouse.x : event.ptMouse.y - m_ptLastMouse.y;
            // The drag is measured from the press point, not from the previous move, so rounding
            // errors do not add up. For example, with travel 84 and range 400, a 21-pixel move
            // gives anchor + 100. Zero travel means the thumb cannot move and avoids dividing by
            // zero.
            if (travel > 0) ScrollOwnerTo(m_nLastScrollPos + int((long long)moved * m_nRange / travel));
            return;
        }
        Part hot = HitPart(event.ptMouse);
        // The bar repaints only when the hot part changes, not on every mouse move.
        if (hot != m_hotPart) {
            m_hotPart = hot;
            Invalidate();
        }
        return;
    }
    case UIEVENT_MOUSELEAVE:
        m_hotPart = kNone;
        Invalidate();
        return;
    case UIEVENT_SCROLLWHEEL:
        // Wheel events go to the owner, which does the scrolling. Without an owner they are
        // dropped.
        if (m_pOwner) m_pOwner->DoEvent(event);
        return;
    default:
        break;
    }
}

void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // A null name or value is ignored.
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName);
    static const wchar_t* kParts[] = {L"button1", L"button2", L"thumb", L"rail", L"bk"};
    CDuiString* sets[] = {m_sButton1Images, m_sButton2Images, m_sThumbImages, m_sRailImages, m_sBkImages};
    static const wchar_t* kStates[] = {L"normalimage", L"hotimage", L"pushedimage", L"disabledimage"};
    for (size_t p = 0; p < 5; ++p) {
        std::wstring_view prefix(kParts[p]);
        // Image attributes are a part prefix followed by a state suffix. For example,
        // "thumbhotimage" gives p = 2 and s = 1, which sets m_sThumbImages[1]. The kParts order
        // must match the sets array, and the kStates order must match the normal, hot, pushed and
        // disabled slots.
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::wstring_view state = name.substr(prefix.size());
        for (size_t s = 0; s < 4; ++s) {
            if (state == kStates[s]) {
                sets[p][s] = pstrValue;
                Invalidate();
                return;
            }
        }
    }
    // "bkimage" passes the "bk" prefix check above but matches no state suffix, so it ends up here
    // and sets only the normal background image.
    if (name == L"bkimage") {
        m_sBkImages[0] = pstrValue;
    } else if (name == L"showbutton1") {
        SetShowButton1(uilib::ParseBool(pstrValue, true));
    } else if (name == L"showbutton2") {
        SetShowButton2(uilib::ParseBool(pstrValue, true));
    } else if (name == L"range") {
        // The current value is passed as the second argument to ParseIntOr, and the setter still
        // clamps whatever comes back.
        SetScrollRange(uilib::ParseIntOr(pstrValue, m_nRange));
    } else if (name == L"value") {
        SetScrollPos(uilib::ParseIntOr(pstrValue, m_nScrollPos));
    } else if (name == L"linesize") {
        SetLineSize(uilib::ParseIntOr(pstrValue, m_nLineSize));
    } else if (name == L"hor") {
        SetHorizontal(uilib::ParseBool(pstrValue, false));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

UINT CScrollBarUI::StateOf(Part part) const {
    // Disabled outranks pushed, and pushed outranks hot. A part with none of these states gets 0,
    // which selects the normal image.
    if (!IsEnabled()) return UISTATE_DISABLED;
    if (m_pushedPart == part) return UISTATE_PUSHED;
    if (m_hotPart == part) return UISTATE_HOT;
    return 0;
}

void CScrollBarUI::PaintPart(HDC hDC, const RECT& rc, Part part, const CDuiString images[4]) {
    // Empty rects are skipped, such as hidden buttons or a zero-length thumb.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    UINT state = StateOf(part);
    int index = (state & UISTATE_DISABLED) ? 3 : (state & UISTATE_PUSHED) ? 2 : (state & UISTATE_HOT) ? 1 : 0;
    // A state without its own image falls back to the normal one; a missing file draws nothing.
    const CDuiString& image = images[index].IsEmpty() ? images[0] : images[index];
    // m_rcPaint is the clipped area that DoPaint stored just before calling this, and it limits
    // the drawing.
    if (!image.IsEmpty()) CRenderEngine::DrawImageString(hDC, m_pManager, rc, m_rcPaint, image);
}

bool CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI*) {
    // IntersectRect also stores the overlap in m_rcPaint for PaintPart. A bar outside the paint
    // area draws nothing but still returns true.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return true;
    PaintBkColor(hDC);
    PaintPart(hDC, m_rcItem, kNone, m_sBkImages);
    if (m_bShowButton1) PaintPart(hDC, m_rcButton1, kButton1, m_sButton1Images);
    if (m_bShowButton2) PaintPart(hDC, m_rcButton2, kButton2, m_sButton2Images);
    // When the range is 0 no thumb is drawn, even though SetPos sized it to the full rail.
    if (m_nRange > 0) {
        PaintPart(hDC, m_rcThumb, kThumb, m_sThumbImages);
        PaintPart(hDC, m_rcThumb, kThumb, m_sRailImages);
    }
    // The border is painted last so that it lies over the background, buttons and thumb.
    PaintBorder(hDC);
    return true;
}
