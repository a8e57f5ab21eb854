// CProgressUI: range, value and the partial fore image.
#include "uilib/controls/ProgressUI.h"

#include <algorithm>

#include "uilib/core/ValueParse.h"
#include "uilib/render/RenderEngine.h"

CProgressUI::CProgressUI() {
    m_uTextStyle = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
}

LPCTSTR CProgressUI::GetClass() const {
    return L"ProgressUI";
}

LPVOID CProgressUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"Progress") == 0) return this;
    return CLabelUI::GetInterface(pstrName);
}

bool CProgressUI::IsHorizontal() const {
    return m_bHorizontal;
}
void CProgressUI::SetHorizontal(bool b) {
    m_bHorizontal = b;
    Invalidate();
}
int CProgressUI::GetMinValue() const {
    return m_nMin;
}
void CProgressUI::SetMinValue(int nMin) {
    m_nMin = nMin;
    Invalidate();
}
int CProgressUI::GetMaxValue() const {
    return m_nMax;
}
void CProgressUI::SetMaxValue(int nMax) {
    m_nMax = nMax;
    Invalidate();
}
int CProgressUI::GetValue() const {
    return m_nValue;
}

// A long range moves the fill by less than a pixel for most values: those change nothing on
// screen and are not invalidated (each invalidation is a round trip to the window server).
void CProgressUI::SetValue(int nValue) {
    // Ignores a value equal to the current one or outside [min, max]. When max < min, every value
    // fails one of the two bounds, so nothing is accepted.
    if (nValue == m_nValue || nValue < m_nMin || nValue > m_nMax) return;
    // Both rectangles come from the same m_rcItem, so comparing them shows whether the fill moves
    // on screen. For example, 200 pixels over 0..1000: going from 0 to 4 fills 200*4/1000 = 0
    // pixels and is not invalidated, while going to 5 fills 1 pixel and is.
    const RECT before = FilledRect(m_rcItem, m_nMin, m_nMax, m_nValue, m_bHorizontal);
    m_nValue = nValue;
    const RECT after = FilledRect(m_rcItem, m_nMin, m_nMax, m_nValue, m_bHorizontal);
    if (!::EqualRect(&before, &after)) Invalidate();
}

LPCTSTR CProgressUI::GetForeImage() const {
    return m_sForeImage;
}
void CProgressUI::SetForeImage(LPCTSTR s) {
    m_sForeImage = s;
    Invalidate();
}

RECT CProgressUI::FilledRect(const RECT& rc, int nMin, int nMax, int nValue, bool bHorizontal) {
    RECT r = rc;
    // An empty or inverted range gives a zero-size fill anchored at the left edge, or at the
    // bottom edge when vertical, so nothing is painted.
    if (nMax <= nMin) {
        if (bHorizontal)
            r.right = r.left;
        else
            r.top = r.bottom;
        return r;
    }
    // The value is clamped into the range and taken relative to min. The products are done in long
    // long so that extent * v cannot overflow int for large ranges. For example, a width of 300
    // with range 0..100 and value 50 gives right = left + 150. Vertically, the fill grows up from
    // the bottom.
    long long v = std::max(nMin, std::min(nValue, nMax)) - nMin;
    long long span = (long long)nMax - nMin;
    if (bHorizontal)
        r.right = r.left + LONG((rc.right - rc.left) * v / span);
    else
        r.top = r.bottom - LONG((rc.bottom - rc.top) * v / span);
    return r;
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName), value(pstrValue);
    int n;
    if (name == L"foreimage")
        SetForeImage(pstrValue);
    else if (name == L"hor")
        SetHorizontal(uilib::ParseBool(value, true));
    else if (name == L"min") {
        if (uilib::ParseInt(value, n)) SetMinValue(n);
    } else if (name == L"max") {
        if (uilib::ParseInt(value, n)) SetMaxValue(n);
    } else if (name == L"value") {
        // Unlike SetValue, this writes the field directly and clamps against the current min and
        // max without invalidating. Put "min" and "max" before "value" in a skin, or the value is
        // clamped to the defaults 0..100.
        if (uilib::ParseInt(value, n)) m_nValue = std::max(m_nMin, std::min(n, m_nMax));
    } else if (name == L"isstretchfore")
        m_bStretchForeImage = uilib::ParseBool(value, true);
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CProgressUI::PaintStatusImage(HDC hDC) {
    if (m_sForeImage.IsEmpty()) return;
    RECT filled = FilledRect(m_rcItem, m_nMin, m_nMax, m_nValue, m_bHorizontal);
    // An empty fill draws nothing.
    if (filled.right <= filled.left || filled.bottom <= filled.top) return;
    RECT paint;
    // Only the part of the fill inside the dirty rectangle is drawn.
    if (!::IntersectRect(&paint, &filled, &m_rcPaint)) return;
    // Stretched, the whole image is squeezed into the filled rectangle. Otherwise the image is
    // laid over the whole item and clipped to the filled part.
    if (m_bStretchForeImage) {
        CRenderEngine::DrawImageString(hDC, m_pManager, filled, paint, m_sForeImage);
        return;
    }
    // Unstretched: the image keeps its size and only the filled part of it shows.
    CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, paint, m_sForeImage);
}
