// CButtonUI and COptionUI: state tracking, state images and the click / selection logic.
#include "uilib/controls/ButtonUI.h"

#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/render/RenderEngine.h"

CButtonUI::CButtonUI() {
    // Buttons default to one line of text centered both vertically and horizontally.
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const {
    return L"ButtonUI";
}

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
    // Matches "Button" case-insensitively; any other name goes to CLabelUI, so a button also
    // answers for its base interfaces.
    if (pstrName && _wcsicmp(pstrName, L"Button") == 0) return this;
    return CLabelUI::GetInterface(pstrName);
}

UINT CButtonUI::GetControlFlags() const {
    // The tab stop follows keyboard enablement; the set-cursor flag is reported only when
    // m_bHandCursor is on and the button is enabled.
    return (IsKeyboardEnabled() ? UINT(UIFLAG_TABSTOP) : 0u) |
           (m_bHandCursor && IsEnabled() ? UINT(UIFLAG_SETCURSOR) : 0u);
}

bool CButtonUI::Activate() {
    // When the base Activate refuses, no "click" is sent.
    if (!CControlUI::Activate()) return false;
    // The window may delete this button while it handles the click: nothing after this.
    if (m_pManager) m_pManager->SendNotify(this, L"click");
    return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Disabling clears every state bit, pushed and captured included, so a button disabled during
    // a press ignores the later button-up and does not draw as hot.
    if (!IsEnabled()) m_uButtonState = 0;
}

UINT CButtonUI::GetButtonState() const {
    return m_uButtonState;
}

LPCTSTR CButtonUI::GetNormalImage() const {
    return m_sNormalImage;
}
void CButtonUI::SetNormalImage(LPCTSTR s) {
    m_sNormalImage = s;
    Invalidate();
}
LPCTSTR CButtonUI::GetHotImage() const {
    return m_sHotImage;
}
void CButtonUI::SetHotImage(LPCTSTR s) {
    m_sHotImage = s;
    Invalidate();
}
LPCTSTR CButtonUI::GetPushedImage() const {
    return m_sPushedImage;
}
void CButtonUI::SetPushedImage(LPCTSTR s) {
    m_sPushedImage = s;
    Invalidate();
}
LPCTSTR CButtonUI::GetFocusedImage() const {
    return m_sFocusedImage;
}
void CButtonUI::SetFocusedImage(LPCTSTR s) {
    m_sFocusedImage = s;
    Invalidate();
}
LPCTSTR CButtonUI::GetDisabledImage() const {
    return m_sDisabledImage;
}
void CButtonUI::SetDisabledImage(LPCTSTR s) {
    m_sDisabledImage = s;
    Invalidate();
}
LPCTSTR CButtonUI::GetForeImage() const {
    return m_sForeImage;
}
void CButtonUI::SetForeImage(LPCTSTR s) {
    m_sForeImage = s;
    Invalidate();
}
void CButtonUI::SetHotTextColor(DWORD c) {
    m_dwHotTextColor = c;
}
DWORD CButtonUI::GetHotTextColor() const {
    return m_dwHotTextColor;
}
void CButtonUI::SetPushedTextColor(DWORD c) {
    m_dwPushedTextColor = c;
}
void CButtonUI::SetFocusedTextColor(DWORD c) {
    m_dwFocusedTextColor = c;
}
void CButtonUI::SetHotBkColor(DWORD c) {
    m_dwHotBkColor = c;
}

void CButtonUI::DoEvent(TEventUI& event) {
    // While mouse input is off, every event strictly between the two mouse range markers goes
    // straight to CLabelUI, so no hot or pushed state is tracked.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_KEYDOWN:
        // Space or Return activates an enabled, keyboard-enabled button; any other key falls
        // through to CLabelUI.
        if (IsKeyboardEnabled() && IsEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        // A press inside the rectangle sets pushed and captured; captured lasts until button-up,
        // so moves and the release are tracked even outside the button.
        if (::PtInRect(&m_rcItem, event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEMOVE:
        // While captured, pushed follows the pointer: leaving the rectangle clears it and coming
        // back sets it again; a repaint happens only when the bits changed.
        if (m_uButtonState & UISTATE_CAPTURED) {
            UINT old = m_uButtonState;
            if (::PtInRect(&m_rcItem, event.ptMouse))
                m_uButtonState |= UISTATE_PUSHED;
            else
                m_uButtonState &= ~UISTATE_PUSHED;
            if (old != m_uButtonState) Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if (m_uButtonState & UISTATE_CAPTURED) {
            bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != 0;
            // Release clears pushed and captured; hot survives only when released inside. The
            // repaint is requested before Activate, since the click handler may delete the button;
            // a release outside or while disabled sends nothing.
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            if (!inside) m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            if (inside && IsEnabled()) Activate();
        }
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        // Repaints only when the hot bit was actually set.
        if (m_uButtonState & UISTATE_HOT) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, m_bHandCursor ? IDC_HAND : IDC_ARROW));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // A null name or value is ignored. A color that fails ParseColor keeps the old one, and
    // hotforeimage is stored without the repaint the other image setters request. Unmatched names
    // go to CLabelUI.
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName), value(pstrValue);
    DWORD color;
    if (name == L"normalimage")
        SetNormalImage(pstrValue);
    else if (name == L"hotimage")
        SetHotImage(pstrValue);
    else if (name == L"pushedimage")
        SetPushedImage(pstrValue);
    else if (name == L"focusedimage")
        SetFocusedImage(pstrValue);
    else if (name == L"disabledimage")
        SetDisabledImage(pstrValue);
    else if (name == L"foreimage")
        SetForeImage(pstrValue);
    else if (name == L"hotforeimage")
        m_sHotForeImage = pstrValue;
    else if (name == L"hotbkcolor") {
        if (uilib::ParseColor(value, color)) m_dwHotBkColor = color;
    } else if (name == L"pushedbkcolor") {
        if (uilib::ParseColor(value, color)) m_dwPushedBkColor = color;
    } else if (name == L"hottextcolor") {
        if (uilib::ParseColor(value, color)) m_dwHotTextColor = color;
    } else if (name == L"pushedtextcolor") {
        if (uilib::ParseColor(value, color)) m_dwPushedTextColor = color;
    } else if (name == L"focusedtextcolor") {
        if (uilib::ParseColor(value, color)) m_dwFocusedTextColor = color;
    } else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CButtonUI::PaintText(HDC hDC) {
    // The base is the control's own text color, else the manager's default, else opaque black
    // without a manager. The first matching state then wins: disabled, pushed, hot, focused, and a
    // color of 0 counts as unset. For example, hot and focused with no hot color but a focused
    // color gives the focused color.
    DWORD color =
        m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : 0xFF000000);
    if (!IsEnabled())
        color = m_dwDisabledTextColor ? m_dwDisabledTextColor
                                      : (m_pManager ? m_pManager->GetDefaultDisabledColor() : color);
    else if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor)
        color = m_dwPushedTextColor;
    else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor)
        color = m_dwHotTextColor;
    else if (IsFocused() && m_dwFocusedTextColor)
        color = m_dwFocusedTextColor;
    DrawLabelText(hDC, color);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
    // The image of the current state, falling back to the normal one when it has none.
    bool drawn = false;
    // State precedence is disabled, pushed, hot, focused; the pushed or hot background color is
    // painted before that state's image.
    if (!IsEnabled()) {
        drawn = !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage);
    } else if (m_uButtonState & UISTATE_PUSHED) {
        if (m_dwPushedBkColor) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwPushedBkColor);
        drawn = !m_sPushedImage.IsEmpty() && DrawImage(hDC, m_sPushedImage);
    } else if (m_uButtonState & UISTATE_HOT) {
        if (m_dwHotBkColor) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwHotBkColor);
        drawn = !m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage);
    } else if (IsFocused()) {
        drawn = !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage);
    }
    // When the state image is empty or fails to draw, the normal image is used; for example a
    // pushed button with only a pushed background gets that color with the normal image on top.
    if (!drawn && !m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
    // Disabled buttons get no fore image; otherwise the hot fore image replaces the plain one
    // while hot.
    if (!IsEnabled()) return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotForeImage.IsEmpty())
        DrawImage(hDC, m_sHotForeImage);
    else if (!m_sForeImage.IsEmpty())
        DrawImage(hDC, m_sForeImage);
}

// ---- COptionUI ----

COptionUI::~COptionUI() {
    // Leaves its group so the manager's group list does not keep a pointer to the destroyed
    // option.
    if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetClass() const {
    return L"OptionUI";
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"Option") == 0) return this;
    return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    // Moving to another manager first leaves the old manager's group. The new group is joined only
    // when bInit is set; during skin building SetManager runs with bInit false and the "group"
    // attribute registers the option through SetGroup.
    if (m_pManager && m_pManager != pManager && !m_sGroupName.IsEmpty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(pManager, pParent, bInit);
    if (bInit && pManager && !m_sGroupName.IsEmpty()) pManager->AddOptionGroup(m_sGroupName, this);
}

bool COptionUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // Outside a group a click toggles; inside one it only selects, so clicking the selected member
    // leaves it selected.
    if (m_sGroupName.IsEmpty())
        Selected(!m_bSelected);
    else
        Selected(true);
    // Clicks on options reach the window as "click" too, like the buttons of a toolbar.
    if (m_pManager) m_pManager->SendNotify(this, L"click");
    return true;
}

bool COptionUI::IsSelected() const {
    return m_bSelected;
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    // Returning early on no change skips the repaint and notification, and stops the recursion
    // when other group members are cleared.
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    if (m_bSelected)
        m_uButtonState |= UISTATE_SELECTED;
    else
        m_uButtonState &= ~UISTATE_SELECTED;
    if (m_pManager && !m_sGroupName.IsEmpty() && m_bSelected) {
        if (std::vector<CControlUI*>* group = m_pManager->GetOptionGroup(m_sGroupName)) {
            // The loop works on a copy of the group, so it is not disturbed if the group list
            // changes while the other options are deselected.
            std::vector<CControlUI*> others = *group;
            for (CControlUI* c : others) {
                auto* option = static_cast<COptionUI*>(c->GetInterface(L"Option"));
                // bTriggerEvent is passed on, so each other option that changes sends its own
                // "selectchanged" before this option sends its own.
                if (option && option != this) option->Selected(false, bTriggerEvent);
            }
        }
    }
    Invalidate();
    if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, L"selectchanged");
}

LPCTSTR COptionUI::GetGroup() const {
    return m_sGroupName;
}

void COptionUI::SetGroup(LPCTSTR pStrGroupName) {
    // Regrouping leaves the old group first; an empty name leaves the option ungrouped. Without a
    // manager only the name is stored, and SetManager with bInit registers it later.
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = pStrGroupName;
    if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetSelectedImage() const {
    return m_sSelectedImage;
}
void COptionUI::SetSelectedImage(LPCTSTR s) {
    m_sSelectedImage = s;
    Invalidate();
}
void COptionUI::SetSelectedTextColor(DWORD c) {
    m_dwSelectedTextColor = c;
}
void COptionUI::SetSelectedBkColor(DWORD c) {
    m_dwSelectedBkColor = c;
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName), value(pstrValue);
    DWORD color;
    if (name == L"group")
        SetGroup(pstrValue);
    else if (name == L"selected")
        Selected(uilib::ParseBool(value), false);
    else if (name == L"selectedimage")
        SetSelectedImage(pstrValue);
    else if (name == L"selectedhotimage")
        m_sSelectedHotImage = pstrValue;
    else if (name == L"selectedtextcolor") {
        if (uilib::ParseColor(value, color)) m_dwSelectedTextColor = color;
    } else if (name == L"selectedbkcolor") {
        if (uilib::ParseColor(value, color)) m_dwSelectedBkColor = color;
    } else
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    // A selected option paints its background first, then the selected-hot image while hot, else
    // the selected image. If neither draws, the button's own painting runs on top of that
    // background.
    if (m_bSelected) {
        if (m_dwSelectedBkColor) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwSelectedBkColor);
        if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() &&
            DrawImage(hDC, m_sSelectedHotImage))
            return;
        if (!m_sSelectedImage.IsEmpty() && DrawImage(hDC, m_sSelectedImage)) return;
    }
    CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
    // The selected text color applies only when it is set and the option is enabled; a disabled
    // selected option gets the button's disabled color.
    if (m_bSelected && m_dwSelectedTextColor && IsEnabled()) {
        DrawLabelText(hDC, m_dwSelectedTextColor);
        return;
    }
    CButtonUI::PaintText(hDC);
}
