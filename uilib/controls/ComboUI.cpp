// The combo box and its drop-down window, which borrows the combo's rows while it is open.
#include "uilib/controls/ComboUI.h"

#include <algorithm>

#include "uilib/controls/ScrollBarUI.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/core/WindowWnd.h"
#include "uilib/render/RenderEngine.h"

namespace {

IListItemUI* AsListItem(CControlUI* control) {
    return control ? static_cast<IListItemUI*>(control->GetInterface(L"ListItem")) : nullptr;
}

// Below the combo, or above it when the screen ends first.
RECT DropDownRect(const RECT& comboScreen, SIZE box, const RECT& work) {
    // The box starts directly below the combo; it moves above only when it would pass the work
    // area's bottom and the space above holds it. For example, with the combo at 680..700, a box
    // height of 150 and a work area of 0..740, the box would end at 850, and 680 - 150 = 530 >= 0,
    // so it becomes 530..680. If neither side fits, it stays below.
    RECT rc = {comboScreen.left, comboScreen.bottom, comboScreen.left + box.cx, comboScreen.bottom + box.cy};
    if (rc.bottom > work.bottom && comboScreen.top - box.cy >= work.top) {
        rc.top = comboScreen.top - box.cy;
        rc.bottom = comboScreen.top;
    }
    return rc;
}

} // namespace

// The drop-down: a popup with its own paint manager whose layout holds the combo's rows
// (not owning them) until it closes. It closes itself when it loses the focus.
class CComboWnd : public CWindowWnd, public INotifyUI {
  public:
    explicit CComboWnd(CComboUI& owner) : m_owner(owner) {}

    bool Open() {
        CPaintManagerUI* ownerPm = m_owner.GetManager();
        if (!ownerPm) return false;
        RECT combo = m_owner.GetPos();
        // Treats the RECT as two POINTs, so both corners move from the paint window's client
        // coordinates to screen coordinates.
        MapWindowPoints(ownerPm->GetPaintWindow(), HWND_DESKTOP, reinterpret_cast<POINT*>(&combo), 2);
        SIZE box = m_owner.GetDropBoxSize();
        // A width of zero or less, as in the default {0, 150}, makes the box as wide as the combo.
        if (box.cx <= 0) box.cx = combo.right - combo.left;
        // The height is capped by the visible rows' total height plus 2. For example, three rows
        // of 24 give 74, which is used in place of the default 150.
        box.cy = std::min<LONG>(box.cy, ContentHeight() + 2);
        MONITORINFO mi = {sizeof mi};
        // The nearest monitor's work area decides whether DropDownRect flips the box above the
        // combo.
        GetMonitorInfoW(MonitorFromRect(&combo, MONITOR_DEFAULTTONEAREST), &mi);
        RECT rc = DropDownRect(combo, box, mi.rcWork);
        // WM_CREATE arrives inside Create and runs Build, so the rows are already in this window's
        // layout when the window is shown.
        if (!Create(ownerPm->GetPaintWindow(), nullptr, WS_POPUP | WS_BORDER,
                    WS_EX_TOOLWINDOW | WS_EX_TOPMOST, rc))
            return false;
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::SetFocus(m_hWnd);
        return true;
    }

    HWND Hwnd() const { return m_hWnd; }
    void Notify(TNotifyUI&) override {}

  protected:
    LPCTSTR GetWindowClassName() const override { return L"ComboDropWnd"; }
    UINT GetClassStyle() const override { return CS_DBLCLKS | CS_DROPSHADOW; }

    // The local cases run first; every message then goes to m_pm, and to the base class if m_pm
    // does not handle it.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CREATE:
            Build();
            return 0;
        case WM_KILLFOCUS:
            // For WM_KILLFOCUS, wParam is the window that gains the focus. Focus moving anywhere
            // else closes the popup by posting, not by destroying it inside this handler.
            if (reinterpret_cast<HWND>(wParam) != m_hWnd) PostMessageW(WM_CLOSE);
            break;
        case WM_KEYDOWN:
            if (OnKey(wParam)) return 0;
            break;
        default:
            break;
        }
        LRESULT result = 0;
        // m_pm only gets messages after Build has bound it to this window; messages that come
        // before WM_CREATE go straight to the base class.
        if (m_pm.GetPaintWindow() == m_hWnd && m_pm.MessageHandler(msg, wParam, lParam, result))
            return result;
        return CWindowWnd::HandleMessage(msg, wParam, lParam);
    }

    void OnFinalMessage(HWND) override {
        // Rows go back to the combo before the layout that shows them is destroyed.
        if (m_layout) m_layout->RemoveAll();
        CPaintManagerUI* ownerPm = m_owner.GetManager();
        for (int i = 0; i < m_owner.GetCount(); ++i)
            m_owner.GetItemAt(i)->SetManager(ownerPm, &m_owner, false);
        // Clears the combo's pointer to this window before the object deletes itself.
        m_owner.DropDownClosed();
        delete this;
    }

  private:
    int ContentHeight() {
        int height = 0;
        for (int i = 0; i < m_owner.GetCount(); ++i) {
            CControlUI* item = m_owner.GetItemAt(i);
            // EstimateSize with {0, 0} asks each visible row for its own height, without any
            // available space.
            if (item->IsVisible()) height += item->EstimateSize({0, 0}).cy;
        }
        return height;
    }

    void Build() {
        m_pm.Init(m_hWnd);
        if (CPaintManagerUI* ownerPm = m_owner.GetManager()) {
            // The owner's default VScrollBar attributes are copied here so that the bar
            // EnableScrollBar creates below styles itself from this manager.
            if (LPCTSTR bar = ownerPm->GetDefaultAttributeList(L"VScrollBar"))
                m_pm.AddDefaultAttributeList(L"VScrollBar", bar);
        }
        m_layout = new CVerticalLayoutUI;
        // The manager must be set before EnableScrollBar, because the new bar reads its defaults
        // from the layout's manager.
        m_layout->SetManager(&m_pm, nullptr, true);
        // Auto-destroy is off because the combo keeps owning the rows.
        m_layout->SetAutoDestroy(false);
        m_layout->SetBkColor(0xFFFFFFFF);
        if (m_owner.IsDropScrollBar()) m_layout->EnableScrollBar(true, false);
        if (LPCTSTR attributes = m_owner.GetDropBoxAttributeList()) m_layout->ApplyAttributeList(attributes);
        for (int i = 0; i < m_owner.GetCount(); ++i)
            m_layout->Add(m_owner.GetItemAt(i));
        m_pm.AttachDialog(m_layout);
        m_pm.AddNotifier(this);
        RECT client;
        GetClientRect(m_hWnd, &client);
        // Laying the rows out first gives them positions, which ScrollToSelection needs.
        m_layout->SetPos(client, false);
        ScrollToSelection();
    }

    void ScrollToSelection() {
        // GetItemAt returns null for -1, so having no selection scrolls nothing.
        CControlUI* item = m_layout ? m_layout->GetItemAt(m_owner.GetCurSel()) : nullptr;
        if (!item) return;
        RECT rc = item->GetPos(), view = m_layout->GetPos();
        SIZE pos = m_layout->GetScrollPos();
        // Scrolls just far enough to bring the row into view. For example, with the view at 0..148
        // and the row at 200..224, pos.cy grows by 76; SetScrollPos then clamps it to the range.
        if (rc.top < view.top)
            pos.cy -= view.top - rc.top;
        else if (rc.bottom > view.bottom)
            pos.cy += rc.bottom - view.bottom;
        else
            return;
        m_layout->SetScrollPos(pos);
    }

    bool OnKey(WPARAM key) {
        int count = m_owner.GetCount(), cur = m_owner.GetCurSel();
        switch (key) {
        case VK_ESCAPE:
        case VK_RETURN:
            PostMessageW(WM_CLOSE);
            return true;
        case VK_UP:
            // SelectItem is called without bTakeFocus, so arrow keys change the selection, send
            // "itemselect" and keep the popup open.
            if (cur > 0) m_owner.SelectItem(cur - 1);
            break;
        case VK_DOWN:
            if (cur + 1 < count) m_owner.SelectItem(cur + 1);
            break;
        default:
            return false;
        }
        ScrollToSelection();
        return true;
    }

    CComboUI& m_owner;
    CPaintManagerUI m_pm;
    CVerticalLayoutUI* m_layout = nullptr; // owned by m_pm once attached
};

CComboUI::CComboUI() {
    m_info.uTextStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

CComboUI::~CComboUI() {
    // m_pWindow is cleared before the popup is destroyed, because the popup's final message calls
    // back into this combo.
    if (m_pWindow) {
        HWND hwnd = m_pWindow->Hwnd();
        m_pWindow = nullptr;
        DestroyWindow(hwnd);
    }
}

LPCTSTR CComboUI::GetClass() const {
    return L"ComboUI";
}

LPVOID CComboUI::GetInterface(LPCTSTR pstrName) {
    // Matches with case-sensitive wcscmp, while the container's "Container" check ignores case.
    if (pstrName && wcscmp(pstrName, L"Combo") == 0) return static_cast<CComboUI*>(this);
    if (pstrName && wcscmp(pstrName, L"IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CComboUI::GetControlFlags() const {
    // A disabled combo is neither a tab stop nor a cursor target.
    return IsEnabled() ? UIFLAG_TABSTOP | UIFLAG_SETCURSOR : 0;
}

CDuiString CComboUI::GetText() const {
    // With m_iCurSel at -1, GetItemAt returns null, so the text is empty.
    CControlUI* item = GetItemAt(m_iCurSel);
    return item ? item->GetText() : CDuiString();
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
    // Only rows that expose "ListItem" are given this combo as owner and an index; other controls
    // are stored without them.
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    if (IListItemUI* item = AsListItem(pControl)) {
        item->SetOwner(this);
        // Keeps the same row selected after an insert. For example, with row 2 selected, inserting
        // at 1 moves the selection to 3; inserting at or before -1 cannot happen, so no selection
        // stays -1.
        if (iIndex <= m_iCurSel) ++m_iCurSel;
        Reindex(iIndex);
        // Passing bTakeFocus false and bNotify false means a row that arrives already selected
        // takes the selection silently.
        if (item->IsSelected()) SelectItem(iIndex, false, false); // a row built "selected"
    }
    return true;
}

bool CComboUI::RemoveAt(int iIndex) {
    // The open drop-down's layout is showing these rows, so it is closed before the list changes.
    if (m_pWindow) CloseDropDown();
    CControlUI* control = GetItemAt(iIndex);
    if (!control) return false;
    if (IListItemUI* item = AsListItem(control)) item->SetOwner(nullptr);
    if (!CContainerUI::RemoveAt(iIndex)) return false;
    // Removing the selected row leaves no selection; removing a row before it shifts the selection
    // down by one.
    if (iIndex == m_iCurSel)
        m_iCurSel = -1;
    else if (iIndex < m_iCurSel)
        --m_iCurSel;
    Reindex(iIndex);
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    if (m_pWindow) CloseDropDown();
    for (int i = 0; i < GetCount(); ++i) {
        // Owners are cleared before the container's RemoveAll, which may delete the rows.
        if (IListItemUI* item = AsListItem(GetItemAt(i))) item->SetOwner(nullptr);
    }
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    Invalidate();
}

void CComboUI::Reindex(int from) {
    for (int i = std::max(0, from); i < GetCount(); ++i) {
        if (IListItemUI* item = AsListItem(GetItemAt(i))) item->SetIndex(i);
    }
}

TListInfoUI* CComboUI::GetListInfo() {
    return &m_info;
}
int CComboUI::GetCurSel() const {
    return m_iCurSel;
}
CPaintManagerUI* CComboUI::GetOwnerManager() const {
    return m_pManager;
}
CControlUI* CComboUI::GetOwnerControl() {
    return this;
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bNotify) {
    // -1 is accepted and clears the selection; a control that is not a list item cannot be
    // selected.
    if (iIndex < -1 || iIndex >= GetCount()) return false;
    IListItemUI* item = iIndex >= 0 ? AsListItem(GetItemAt(iIndex)) : nullptr;
    if (iIndex >= 0 && !item) return false;
    // A pick in the drop-down closes it; posted, as the pick arrives from inside its own dispatch.
    if (bTakeFocus && m_pWindow) ::PostMessageW(m_pWindow->Hwnd(), WM_CLOSE, 0, 0);
    // Selecting the current index sends no notification, but a pick from the popup still closes
    // it.
    if (iIndex == m_iCurSel) return true;
    int old = m_iCurSel;
    if (IListItemUI* previous = old >= 0 ? AsListItem(GetItemAt(old)) : nullptr)
        previous->SetSelectedState(false);
    m_iCurSel = iIndex;
    if (item) item->SetSelectedState(true);
    Invalidate();
    // Sends "itemselect" with the new index as wParam and the old as lParam. For example, moving
    // from 2 to 3 sends (3, 2).
    if (bNotify && m_pManager) m_pManager->SendNotify(this, L"itemselect", WPARAM(iIndex), LPARAM(old));
    return true;
}

bool CComboUI::Activate() {
    // Fails if the base class refuses, if a drop-down is already open, or if there is no manager.
    if (!CControlUI::Activate() || m_pWindow || !m_pManager) return false;
    m_pWindow = new CComboWnd(*this);
    if (!m_pWindow->Open()) {
        // A window that failed to be created never gets its final message.
        delete m_pWindow;
        m_pWindow = nullptr;
        return false;
    }
    m_pManager->SendNotify(this, L"dropdown");
    Invalidate();
    return true;
}

bool CComboUI::IsDroppedDown() const {
    return m_pWindow != nullptr;
}
HWND CComboUI::GetDropDownWindow() const {
    return m_pWindow ? m_pWindow->Hwnd() : nullptr;
}

void CComboUI::CloseDropDown() {
    // The popup's final message then calls DropDownClosed, which resets m_pWindow.
    if (m_pWindow) DestroyWindow(m_pWindow->Hwnd());
}

void CComboUI::DropDownClosed() {
    m_pWindow = nullptr;
    // Clears the pushed state here, since a button-up that arrives while the popup is open leaves
    // it set.
    m_uButtonState &= ~UINT(UISTATE_PUSHED);
    Invalidate();
}

SIZE CComboUI::GetDropBoxSize() const {
    return m_szDropBox;
}
void CComboUI::SetDropBoxSize(SIZE sz) {
    m_szDropBox = sz;
}
bool CComboUI::IsDropScrollBar() const {
    return m_bDropScrollBar;
}
LPCTSTR CComboUI::GetDropBoxAttributeList() const {
    return m_sDropBoxAttributes.IsEmpty() ? nullptr : m_sDropBoxAttributes.GetData();
}
RECT CComboUI::GetTextPadding() const {
    return m_rcTextPadding;
}
void CComboUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    // The rows line their text up with the closed combo's unless told otherwise.
    if (!m_bItemPaddingSet) m_info.rcTextPadding = rc;
    Invalidate();
}
UINT CComboUI::GetButtonState() const {
    return m_uButtonState;
}

// The rows are not laid out inside the combo; only the drop-down shows them.
void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // Hit tests stop at the combo itself, so clicks never reach the rows it holds; other searches
    // still walk the children.
    if (uFlags & UIFIND_HITTEST) return CControlUI::FindControl(Proc, pData, uFlags);
    return CContainerUI::FindControl(Proc, pData, uFlags);
}

bool CComboUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
    // Draws only the combo's own parts, and never its rows.
    return CControlUI::DoPaint(hDC, rcPaint, pStopControl);
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!IsEnabled()) return;
        m_uButtonState |= UISTATE_PUSHED;
        // Marks the combo pushed before opening; DropDownClosed clears the mark.
        Activate();
        return;
    case UIEVENT_BUTTONUP:
        if (!m_pWindow) m_uButtonState &= ~UINT(UISTATE_PUSHED);
        Invalidate();
        return;
    case UIEVENT_MOUSEENTER:
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        return;
    case UIEVENT_MOUSELEAVE:
        m_uButtonState &= ~UINT(UISTATE_HOT);
        Invalidate();
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IsHandCursor() ? IDC_HAND : IDC_ARROW));
        return;
    case UIEVENT_KEYDOWN:
        // With no selection (-1), VK_DOWN selects row 0. These selections send "itemselect"
        // without opening the popup.
        if (event.wParam == VK_UP && m_iCurSel > 0)
            SelectItem(m_iCurSel - 1);
        else if (event.wParam == VK_DOWN && m_iCurSel + 1 < GetCount())
            SelectItem(m_iCurSel + 1);
        else if (event.wParam == VK_F4 || event.wParam == VK_SPACE)
            Activate();
        else
            break;
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    std::wstring_view name(pstrName ? pstrName : L""), value(pstrValue ? pstrValue : L"");
    RECT rc{};
    SIZE sz{};
    // The shared list-info parser is tried first, so its "item…" names win over the ones below.
    if (uilib::SetListInfoAttribute(m_info, name, value)) {
        if (name == L"itemtextpadding") m_bItemPaddingSet = true;
        Invalidate();
    } else if (name == L"normalimage")
        m_sNormalImage = pstrValue;
    else if (name == L"hotimage")
        m_sHotImage = pstrValue;
    else if (name == L"pushedimage")
        m_sPushedImage = pstrValue;
    else if (name == L"focusedimage")
        m_sFocusedImage = pstrValue;
    else if (name == L"disabledimage")
        m_sDisabledImage = pstrValue;
    else if (name == L"textpadding" && uilib::ParseRect(value, rc))
        SetTextPadding(rc);
    else if (name == L"font")
        m_iFont = uilib::ParseIntOr(value, -1);
    else if (name == L"textcolor")
        m_dwTextColor = uilib::ParseColorOr(value, m_dwTextColor);
    else if (name == L"dropboxsize" && uilib::ParseSize(value, sz))
        SetDropBoxSize(sz);
    else if (name == L"dropbox")
        m_sDropBoxAttributes = pstrValue;
    else if (name == L"vscrollbar")
        m_bDropScrollBar = uilib::ParseBool(value);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CComboUI::PaintStatusImage(HDC hDC) {
    // The order is disabled, pushed, hot, focused, then normal. Each step falls through when its
    // image is empty or DrawImage fails.
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage)) return;
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty() && DrawImage(hDC, m_sPushedImage))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage)) return;
    if (IsFocused() && !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage)) return;
    if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
}

void CComboUI::PaintText(HDC hDC) {
    CDuiString text = GetText();
    if (text.IsEmpty()) return;
    RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
               m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    DWORD color =
        IsEnabled() ? (m_dwTextColor ? m_dwTextColor : m_info.dwTextColor) : m_info.dwDisabledTextColor;
    int font = m_iFont >= 0 ? m_iFont : m_info.nFont;
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, font,
                            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
