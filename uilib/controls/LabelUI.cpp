// CLabelUI and CTextUI: text in a skin font, aligned inside the text padding.
#include "uilib/controls/LabelUI.h"

#include "uilib/core/Handles.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/render/RenderEngine.h"

namespace {

// "align" words: left, center, right (horizontal) and top, vcenter, bottom (vertical).
UINT ApplyAlign(UINT style, std::wstring_view value) {
    // Words are found by substring and in any order, and bits on an axis no word names are kept.
    // "center" counts as horizontal only when the value has no "vcenter". Example: "right bottom"
    // on DT_VCENTER|DT_SINGLELINE gives DT_RIGHT|DT_BOTTOM|DT_SINGLELINE.
    if (value.find(L"left") != std::wstring_view::npos)
        style = (style & ~UINT(DT_CENTER | DT_RIGHT)) | DT_LEFT;
    if (value.find(L"center") != std::wstring_view::npos && value.find(L"vcenter") == std::wstring_view::npos)
        style = (style & ~UINT(DT_LEFT | DT_RIGHT)) | DT_CENTER;
    if (value.find(L"right") != std::wstring_view::npos)
        style = (style & ~UINT(DT_LEFT | DT_CENTER)) | DT_RIGHT;
    if (value.find(L"top") != std::wstring_view::npos)
        style = (style & ~UINT(DT_BOTTOM | DT_VCENTER)) | DT_TOP;
    if (value.find(L"vcenter") != std::wstring_view::npos)
        style = (style & ~UINT(DT_TOP | DT_BOTTOM)) | DT_VCENTER;
    if (value.find(L"bottom") != std::wstring_view::npos)
        style = (style & ~UINT(DT_TOP | DT_VCENTER)) | DT_BOTTOM;
    return style;
}

// Sets or clears the given bits, leaving the rest of the style untouched.
UINT SetFlag(UINT style, UINT flag, bool on) {
    return on ? (style | flag) : (style & ~flag);
}

} // namespace

CLabelUI::CLabelUI() = default;

LPCTSTR CLabelUI::GetClass() const {
    return L"LabelUI";
}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"Label") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}
UINT CLabelUI::GetTextStyle() const {
    return m_uTextStyle;
}
void CLabelUI::SetTextColor(DWORD c) {
    m_dwTextColor = c;
    Invalidate();
}
DWORD CLabelUI::GetTextColor() const {
    return m_dwTextColor;
}
void CLabelUI::SetDisabledTextColor(DWORD c) {
    m_dwDisabledTextColor = c;
    Invalidate();
}
DWORD CLabelUI::GetDisabledTextColor() const {
    return m_dwDisabledTextColor;
}
void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}
int CLabelUI::GetFont() const {
    return m_iFont;
}
RECT CLabelUI::GetTextPadding() const {
    return m_rcTextPadding;
}
void CLabelUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}
bool CLabelUI::IsAutoCalcWidth() const {
    return m_bAutoCalcWidth;
}
// The width from EstimateSize depends on this flag, so the parent must lay out again.
void CLabelUI::SetAutoCalcWidth(bool bAuto) {
    m_bAutoCalcWidth = bAuto;
    NeedParentUpdate();
}

// Only an auto-width label changes size with its text, so only then is the parent re-laid out.
void CLabelUI::SetText(LPCTSTR pstrText) {
    CControlUI::SetText(pstrText);
    if (m_bAutoCalcWidth) NeedParentUpdate();
}

// With auto width, the text is measured as one line in a DC of the paint window, and the left and
// right padding are added. The height stays the fixed height. Example: text 60 wide with padding 4
// and 6 gives 70. Without a manager the base estimate is used.
SIZE CLabelUI::EstimateSize(SIZE szAvailable) {
    if (!m_bAutoCalcWidth || !m_pManager) return CControlUI::EstimateSize(szAvailable);
    uilib::WindowDC screen(m_pManager->GetPaintWindow());
    SIZE text = CRenderEngine::GetTextSize(screen.Get(), m_pManager, m_sText, m_iFont, DT_SINGLELINE);
    return {text.cx + m_rcTextPadding.left + m_rcTextPadding.right, m_cxyFixed.cy};
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName), value(pstrValue);
    DWORD color;
    RECT rc;
    // Both names go to the same parser, so either attribute may carry words for either axis.
    if (name == L"align" || name == L"valign") {
        SetTextStyle(ApplyAlign(m_uTextStyle, value));
    } else if (name == L"font") {
        // An unparsable id falls back to -1.
        SetFont(uilib::ParseIntOr(value, -1));
    } else if (name == L"textcolor") {
        if (uilib::ParseColor(value, color)) SetTextColor(color);
    } else if (name == L"disabledtextcolor") {
        if (uilib::ParseColor(value, color)) SetDisabledTextColor(color);
    } else if (name == L"textpadding") {
        if (uilib::ParseRect(value, rc)) SetTextPadding(rc);
    } else if (name == L"endellipsis") {
        SetTextStyle(SetFlag(m_uTextStyle, DT_END_ELLIPSIS, uilib::ParseBool(value)));
    } else if (name == L"wordbreak" || name == L"multiline") {
        bool on = uilib::ParseBool(value);
        SetTextStyle(SetFlag(SetFlag(m_uTextStyle, DT_WORDBREAK, on), DT_SINGLELINE, !on));
    } else if (name == L"singleline") {
        bool on = uilib::ParseBool(value);
        SetTextStyle(SetFlag(SetFlag(m_uTextStyle, DT_SINGLELINE, on), DT_WORDBREAK, !on));
    } else if (name == L"autocalcwidth") {
        SetAutoCalcWidth(uilib::ParseBool(value));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CLabelUI::DrawLabelText(HDC hDC, DWORD dwColor) {
    if (m_sText.IsEmpty()) return;
    RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
               m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    UINT style = m_uTextStyle;
    // Wrapped text cannot centre vertically through DrawTextW: measure, then offset.
    if ((style & DT_WORDBREAK) && (style & (DT_VCENTER | DT_BOTTOM))) {
        // The text is measured with DT_CALCRECT and without vertical flags, then the top edge is
        // moved down. Example: box 100 tall, text 40 gives room 60, so vcenter moves 30 and bottom
        // moves 60. Text taller than the box leaves the top in place.
        RECT measure = rc;
        CRenderEngine::DrawText(hDC, m_pManager, measure, m_sText, dwColor, m_iFont,
                                (style & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        int h = measure.bottom - measure.top;
        int room = rc.bottom - rc.top - h;
        if (room > 0) rc.top += (style & DT_BOTTOM) ? room : room / 2;
    }
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, dwColor, m_iFont, style);
}

// A colour of 0 means unset. It falls back first to the manager's default, then to a fixed ARGB
// value when there is no manager.
void CLabelUI::PaintText(HDC hDC) {
    DWORD text =
        m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : 0xFF000000);
    DWORD disabled = m_dwDisabledTextColor
                         ? m_dwDisabledTextColor
                         : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA);
    DrawLabelText(hDC, IsEnabled() ? text : disabled);
}

// The whole style is replaced, dropping DT_VCENTER|DT_SINGLELINE. Text wraps and starts at the
// top.
CTextUI::CTextUI() {
    m_uTextStyle = DT_WORDBREAK;
}

LPCTSTR CTextUI::GetClass() const {
    return L"TextUI";
}

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"Text") == 0) return this;
    return CLabelUI::GetInterface(pstrName);
}
