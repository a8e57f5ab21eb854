// The windowless rich edit control: attributes, text operations, painting and input routing.
#include "uilib/controls/RichEditUI.h"

#include "uilib/core/Handles.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/render/RenderEngine.h"

namespace {

// Drops the alpha byte and rebuilds the colour as RGB. For example, 0xFF112233 becomes RGB(0x11,
// 0x22, 0x33).
COLORREF ToColorRef(DWORD argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Each edge moves inward by its own amount, and the result is clamped so it never inverts. For
// example, a rectangle 10 wide deflated by 8 on both sides ends with right == left.
RECT Deflate(RECT rc, const RECT& by) {
    rc.left += by.left;
    rc.top += by.top;
    rc.right -= by.right;
    rc.bottom -= by.bottom;
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

bool CtrlDown() {
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

CRichEditUI::CRichEditUI() {
    m_style.multiline = true;
    m_style.wordWrap = true;
    m_style.rich = false;
}

CRichEditUI::~CRichEditUI() {
    // The text services call back into this object while they shut down; let them go first.
    m_host.reset();
}

LPCTSTR CRichEditUI::GetClass() const {
    return L"RichEditUI";
}

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && wcscmp(pstrName, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

UINT CRichEditUI::GetControlFlags() const {
    // A disabled box reports no flags, so it takes no cursor and is not a tab stop.
    // UIFLAG_WANTRETURN asks the manager to hand Enter to this control.
    return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP | (m_bWantReturn ? UINT(UIFLAG_WANTRETURN) : 0u)
                       : 0;
}

bool CRichEditUI::EnsureHost() {
    // The host is made at most once. After the first attempt, later calls only report
    // m_host->IsCreated(), so a failed Create is not tried again.
    if (m_host) return m_host->IsCreated();
    m_host = std::make_unique<uilib::CTextHost>(static_cast<uilib::ITextHostOwner&>(*this));
    // The style is applied before Create so the host starts with the resolved font and colour.
    // Pending text is moved in only after the client rectangle is set.
    ApplyStyle();
    if (!m_host->Create(m_style)) return false;
    m_host->SetClientRect(TextRect());
    if (!m_sPendingText.IsEmpty()) m_host->SetText(m_sPendingText);
    m_sPendingText.Empty();
    return true;
}

void CRichEditUI::ApplyStyle() {
    // Resolves the skin font id through the manager, using the manager's default font for -1 and
    // null with no manager. SetManager calls this again once the control is attached.
    m_style.font =
        m_pManager ? (m_iFont >= 0 ? m_pManager->GetFont(m_iFont) : m_pManager->GetDefaultFont()) : nullptr;
    m_style.textColor = ToColorRef(m_dwTextColor);
    // Without a host, the style only waits in m_style until EnsureHost creates one with it.
    if (m_host) m_host->SetStyle(m_style);
}

RECT CRichEditUI::TextRect() const {
    RECT rc = m_rcItem;
    // Example: item (0,0,200,30) with border 1, inset 2 on every side and padding (4,0,4,0)
    // becomes (1,1,199,29), then (3,3,197,27), then (7,3,193,27). The border is taken off only
    // when it is positive.
    if (m_nBorderSize > 0) rc = Deflate(rc, {m_nBorderSize, m_nBorderSize, m_nBorderSize, m_nBorderSize});
    return Deflate(Deflate(rc, m_rcInset), m_rcTextPadding);
}

bool CRichEditUI::IsMultiLine() const {
    return m_style.multiline;
}
void CRichEditUI::SetMultiLine(bool multiline) {
    m_style.multiline = multiline;
    ApplyStyle();
}
bool CRichEditUI::IsRich() const {
    return m_style.rich;
}
void CRichEditUI::SetRich(bool rich) {
    m_style.rich = rich;
    ApplyStyle();
}
bool CRichEditUI::IsReadOnly() const {
    return m_style.readOnly;
}
// EM_SETREADONLY is not honoured by every riched20; the property bit is.
void CRichEditUI::SetReadOnly(bool readOnly) {
    m_style.readOnly = readOnly;
    ApplyStyle();
}
bool CRichEditUI::IsWordWrap() const {
    return m_style.wordWrap;
}
void CRichEditUI::SetWordWrap(bool wordWrap) {
    m_style.wordWrap = wordWrap;
    ApplyStyle();
}
bool CRichEditUI::IsWantReturn() const {
    return m_bWantReturn;
}
void CRichEditUI::SetWantReturn(bool want) {
    // Read only by GetControlFlags and HandleKeyDown, so there is no host style to update.
    m_bWantReturn = want;
}
bool CRichEditUI::IsWantTab() const {
    return m_bWantTab;
}
void CRichEditUI::SetWantTab(bool want) {
    m_bWantTab = want;
}
void CRichEditUI::SetPassword(bool password) {
    m_style.password = password;
    ApplyStyle();
}
int CRichEditUI::GetFont() const {
    return m_iFont;
}
void CRichEditUI::SetFont(int id) {
    m_iFont = id;
    ApplyStyle();
    Invalidate();
}
DWORD CRichEditUI::GetTextColor() const {
    return m_dwTextColor;
}
void CRichEditUI::SetTextColor(DWORD argb) {
    m_dwTextColor = argb;
    ApplyStyle();
    Invalidate();
}
RECT CRichEditUI::GetTextPadding() const {
    return m_rcTextPadding;
}
void CRichEditUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    if (m_host) m_host->SetClientRect(TextRect());
    Invalidate();
}
RECT CRichEditUI::GetInset() const {
    return m_rcInset;
}
void CRichEditUI::SetInset(RECT rc) {
    m_rcInset = rc;
    if (m_host) m_host->SetClientRect(TextRect());
    Invalidate();
}
void CRichEditUI::SetAlign(WORD pfaAlign) {
    m_style.align = pfaAlign;
    ApplyStyle();
}
int CRichEditUI::GetLimitText() const {
    return static_cast<int>(m_style.maxLength);
}
void CRichEditUI::SetLimitText(int chars) {
    // Zero or negative means the default 32*1024*1024 = 33554432 characters.
    m_style.maxLength = chars > 0 ? static_cast<DWORD>(chars) : 32 * 1024 * 1024;
    ApplyStyle();
}

LRESULT CRichEditUI::TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    // This may create the host even though it is const. When the host cannot be created, it
    // returns 0, so counts and indices read as 0.
    if (!const_cast<CRichEditUI*>(this)->EnsureHost()) return 0;
    return m_host->Send(msg, wParam, lParam);
}

template <typename F> void CRichEditUI::ChangeText(F&& change) {
    if (!EnsureHost()) return;
    // A nested call only runs its change, so the outermost call sends the single notification.
    if (m_nChangeDepth > 0) {
        change();
        return;
    }
    // Clearing the flag and raising the depth lets TextHostNotify pass only the first EN_CHANGE.
    // If none arrived but the text differs from the snapshot, one is sent here. Unchanged text
    // with no EN_CHANGE sends nothing.
    m_bChangeSeen = false;
    const std::wstring before = m_host->GetText();
    ++m_nChangeDepth;
    change();
    --m_nChangeDepth;
    // Not every riched20 reports programmatic changes; the notification must not depend on it.
    bool changed = !m_bChangeSeen && m_host->GetText() != before;
    if (changed && (m_dwEventMask & ENM_CHANGE) && m_pManager) m_pManager->SendNotify(this, L"textchanged");
}

CDuiString CRichEditUI::GetText() const {
    // Before the host exists, or when it could not be created, the text given to SetText is
    // returned.
    if (!m_host || !m_host->IsCreated()) return m_sPendingText;
    return CDuiString(m_host->GetText());
}

void CRichEditUI::SetText(LPCTSTR pstrText) {
    // Text set before creation is kept and moved into the host by EnsureHost. Null sets empty
    // text.
    if (!EnsureHost()) {
        m_sPendingText = pstrText;
        return;
    }
    ChangeText([&] { m_host->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pstrText ? pstrText : L"")); });
    Invalidate();
}

long CRichEditUI::GetTextLength(DWORD flags) const {
    // Code page 1200 is UTF-16, so the length is counted in UTF-16 units.
    GETTEXTLENGTHEX info = {flags, 1200};
    return static_cast<long>(TxSendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&info), 0));
}

void CRichEditUI::EnsureLayout() const {
    // Skips the work without a manager or root, or while hidden.
    if (!m_pManager || !m_pManager->GetRoot() || !IsVisible()) return; // hidden parts are not laid out
    // Only a pending layout of this control or of a container above it can move or resize it.
    bool due = false;
    // Walks from this control up through its parents. Any pending update means the root must be
    // laid out before measuring.
    for (const CControlUI* c = this; c && !due; c = c->GetParent())
        due = c->IsUpdateNeeded();
    if (!due) return;
    RECT client{};
    // An empty client rectangle, as in a minimized window, is not laid out.
    if (!GetClientRect(m_pManager->GetPaintWindow(), &client) || IsRectEmpty(&client)) return;
    m_pManager->GetRoot()->SetPos(client, false);
}

int CRichEditUI::GetLineCount() const {
    EnsureLayout();
    return static_cast<int>(TxSendMessage(EM_GETLINECOUNT, 0, 0));
}

int CRichEditUI::LineIndex(int line) const {
    EnsureLayout();
    return static_cast<int>(TxSendMessage(EM_LINEINDEX, line, 0));
}

int CRichEditUI::LineLength(int line) const {
    // -1 is passed straight through and stands for the caret's line. A line past the end gets -1
    // from EM_LINEINDEX and yields 0 here.
    LPARAM index = line < 0 ? -1 : LineIndex(line);
    if (line >= 0 && index < 0) return 0;
    return static_cast<int>(TxSendMessage(EM_LINELENGTH, index, 0));
}

int CRichEditUI::LineFromChar(long index) const {
    return static_cast<int>(TxSendMessage(EM_EXLINEFROMCHAR, 0, index));
}

POINT CRichEditUI::PosFromChar(long index) const {
    EnsureLayout();
    POINTL pt = {0, 0};
    TxSendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), index);
    return {pt.x, pt.y};
}

long CRichEditUI::CharFromPos(POINT pt) const {
    EnsureLayout();
    POINTL ptl = {pt.x, pt.y};
    return static_cast<long>(TxSendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&ptl)));
}

void CRichEditUI::SetSel(long start, long end) {
    CHARRANGE range = {start, end};
    TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditUI::SetSelAll() {
    SetSel(0, -1);
}
void CRichEditUI::SetSelNone() {
    SetSel(-1, 0);
}

void CRichEditUI::GetSel(long& start, long& end) const {
    CHARRANGE range = {0, 0};
    TxSendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    start = range.cpMin;
    end = range.cpMax;
}

CDuiString CRichEditUI::GetSelText() const {
    long start = 0, end = 0;
    GetSel(start, end);
    // An empty or inverted selection returns empty text without asking the host.
    if (end <= start) return CDuiString();
    // The buffer has one extra slot for the terminator and is cut to the count the host returns.
    std::wstring buffer(static_cast<size_t>(end - start) + 1, L'\0');
    LRESULT n = TxSendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return CDuiString(buffer);
}

void CRichEditUI::ReplaceSel(LPCTSTR text, bool canUndo) {
    ChangeText([&] { m_host->Send(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L"")); });
}

void CRichEditUI::AppendText(LPCTSTR text, bool canUndo) {
    // Moving the caret to the end and replacing there happen inside one change, so one
    // "textchanged" follows. The caret is left after the appended text.
    ChangeText([&] {
        CHARRANGE end = {-1, -1};
        m_host->Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        m_host->Send(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L""));
    });
}

bool CRichEditUI::CanUndo() const {
    return TxSendMessage(EM_CANUNDO, 0, 0) != 0;
}
bool CRichEditUI::Undo() {
    bool done = false;
    // Undo is the program's decision, so it works on a read-only box too (riched20 builds differ).
    bool readOnly = m_style.readOnly;
    // SetReadOnly goes through ApplyStyle, so the host's style is switched off and back on around
    // the undo.
    if (readOnly) SetReadOnly(false);
    ChangeText([&] { done = m_host->Send(EM_UNDO) != 0; });
    if (readOnly) SetReadOnly(true);
    return done;
}
bool CRichEditUI::Redo() {
    bool done = false;
    ChangeText([&] { done = m_host->Send(EM_REDO) != 0; });
    return done;
}
void CRichEditUI::Clear() {
    ChangeText([&] { m_host->Send(WM_CLEAR); });
}
void CRichEditUI::Copy() {
    TxSendMessage(WM_COPY, 0, 0);
}
void CRichEditUI::Cut() {
    // A read-only box does not cut; Copy still works on it.
    if (!IsReadOnly()) ChangeText([&] { m_host->Send(WM_CUT); });
}
// Plain text comes straight from the clipboard: riched20's own paste needs OLE on the thread.
void CRichEditUI::Paste() {
    // Does nothing when the box is read-only or the clipboard cannot be opened.
    if (IsReadOnly() || !OpenClipboard(TextHostWindow())) return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        uilib::ScopedGlobalLock lock(data);
        if (lock.Get()) text = static_cast<const wchar_t*>(lock.Get());
    }
    // The clipboard is closed before ReplaceSel, so it is not held while "textchanged" handlers
    // run.
    CloseClipboard();
    // A single-line box keeps only the text before the first CR or LF. For example, "abc\r\ndef"
    // becomes "abc". Text starting with a newline becomes empty and inserts nothing. Text with no
    // newline is kept whole.
    if (!m_style.multiline) text = text.substr(0, text.find_first_of(L"\r\n"));
    if (!text.empty()) ReplaceSel(text.c_str(), true);
}

DWORD CRichEditUI::GetEventMask() const {
    return m_dwEventMask;
}
DWORD CRichEditUI::SetEventMask(DWORD mask) {
    DWORD old = m_dwEventMask;
    m_dwEventMask = mask;
    return old;
}

void CRichEditUI::DoInit() {
    CControlUI::DoInit();
    // The host is created after the base init. A failure here leaves GetText and SetText working
    // on the pending text.
    EnsureHost();
}

void CRichEditUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    CControlUI::SetManager(pManager, pParent, bInit);
    // The font is resolved again against the new manager.
    ApplyStyle();
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    // The host's client rectangle follows every move and resize.
    if (m_host) m_host->SetClientRect(TextRect());
}

void CRichEditUI::SetVisible(bool bVisible) {
    CControlUI::SetVisible(bVisible);
    // A hidden box gives up focus so keys stop going to it. The two overrides below do the same
    // when hidden through a parent or when disabled.
    if (!IsVisible() && IsFocused() && m_pManager) m_pManager->SetFocus(nullptr);
}

void CRichEditUI::SetInternVisible(bool bVisible) {
    CControlUI::SetInternVisible(bVisible);
    if (!bVisible && IsFocused() && m_pManager) m_pManager->SetFocus(nullptr);
}

void CRichEditUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    if (!bEnable && IsFocused() && m_pManager) m_pManager->SetFocus(nullptr);
}

void CRichEditUI::PaintText(HDC hDC) {
    if (!EnsureHost()) return;
    RECT text = TextRect(), clipRect;
    // Draws only where the text rectangle and the dirty rectangle overlap, and nothing when they
    // do not overlap.
    if (!IntersectRect(&clipRect, &text, &m_rcPaint)) return;
    CRenderClip clip;
    CRenderClip::GenerateClip(hDC, clipRect, clip);
    m_host->Draw(hDC, clipRect);
}

bool CRichEditUI::HandleKeyDown(const TEventUI& event) {
    const WPARAM key = event.wParam;
    if (key == VK_RETURN) {
        // A new line is typed only in a multiline box, and only with wantreturn or with
        // wantctrlreturn and Ctrl held. Otherwise Enter is consumed and sent as "return". For
        // example, a single-line box with wantreturn set still sends "return".
        bool newLine = IsMultiLine() && (m_bWantReturn || (m_bWantCtrlReturn && CtrlDown()));
        if (!newLine) {
            if (m_pManager) m_pManager->SendNotify(this, L"return");
            return true;
        }
    }
    // Returning false lets DoEvent pass Tab to the base control.
    if (key == VK_TAB && !m_bWantTab) return false;
    if (CtrlDown()) {
        // Ctrl shortcuts are consumed even when the operation does nothing, such as Ctrl+X in a
        // read-only box.
        switch (key) {
        case 'A':
            SetSelAll();
            return true;
        case 'C':
            Copy();
            return true;
        case 'X':
            Cut();
            return true;
        case 'V':
            Paste();
            return true;
        case 'Z':
            Undo();
            return true;
        case 'Y':
            Redo();
            return true;
        default:
            break;
        }
    }
    // Other keys go to the host inside ChangeText, so edits such as Delete send "textchanged".
    ChangeText([&] { m_host->Handle(WM_KEYDOWN, key, event.lParam); });
    return true;
}

bool CRichEditUI::HandleMouse(const TEventUI& event) {
    // MAKELPARAM packs each coordinate into 16 bits.
    LPARAM pos = MAKELPARAM(event.ptMouse.x, event.ptMouse.y);
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        // m_bCaptured marks a drag in progress. Moves carry MK_LBUTTON and are consumed only while
        // it is set, so other moves reach the base control.
        m_bCaptured = true;
        m_host->Handle(WM_LBUTTONDOWN, MK_LBUTTON, pos);
        return true;
    case UIEVENT_DBLCLICK:
        m_bCaptured = true;
        m_host->Handle(WM_LBUTTONDBLCLK, MK_LBUTTON, pos);
        return true;
    case UIEVENT_MOUSEMOVE:
        m_host->Handle(WM_MOUSEMOVE, m_bCaptured ? MK_LBUTTON : 0, pos);
        return m_bCaptured;
    case UIEVENT_BUTTONUP:
        // A button-up without an earlier press here goes to the base control.
        if (!m_bCaptured) return false;
        m_bCaptured = false;
        m_host->Handle(WM_LBUTTONUP, 0, pos);
        return true;
    default:
        return false;
    }
}

void CRichEditUI::DoEvent(TEventUI& event) {
    // Evaluated once per event, and it may create the host on the first event. Kill-focus and
    // timer events still reach an existing host when the box is disabled.
    bool usable = IsEnabled() && EnsureHost();
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        // Shows the I-beam only inside the item rectangle; elsewhere the base control chooses the
        // cursor.
        if (usable && PtInRect(&m_rcItem, event.ptMouse)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
            return;
        }
        break;
    case UIEVENT_SETFOCUS:
        // The base control handles focus first, then the host's caret is turned on.
        CControlUI::DoEvent(event);
        if (usable) m_host->SetFocus(true);
        return;
    case UIEVENT_KILLFOCUS:
        // The drag flag is cleared so a later move is not treated as a drag.
        if (m_host) m_host->SetFocus(false);
        m_bCaptured = false;
        CControlUI::DoEvent(event);
        return;
    case UIEVENT_TIMER:
        // Timers the host set through TextHostSetTimer come back here as UIEVENT_TIMER.
        if (m_host) m_host->Handle(WM_TIMER, event.wParam, 0);
        return;
    case UIEVENT_KEYDOWN:
        // Keys that HandleKeyDown declines, such as Tab without wanttab, go on to the base
        // control.
        if (usable && HandleKeyDown(event)) return;
        break;
    case UIEVENT_KEYUP:
        if (usable) m_host->Handle(WM_KEYUP, event.wParam, event.lParam);
        return;
    case UIEVENT_CHAR:
        // Control characters are keys handled on key-down (Enter, Ctrl+letters); only Tab and
        // Backspace go on as characters.
        if (usable && (event.chKey >= 0x20 || event.chKey == L'\b' || (event.chKey == L'\t' && m_bWantTab)))
            ChangeText([&] { m_host->Handle(WM_CHAR, event.wParam, event.lParam); });
        // Characters never reach the base control, even when dropped. For example, Ctrl+A arrives
        // as 0x01 and is ignored.
        return;
    default:
        // Both mouse bounds are exclusive.
        if (usable && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND &&
            HandleMouse(event))
            return;
        break;
    }
    CControlUI::DoEvent(event);
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // A null name or value is treated as empty.
    std::wstring_view name(pstrName ? pstrName : L""), value(pstrValue ? pstrValue : L"");
    RECT rc{};
    // Unparsable values fall back: "font" to -1, the default font; "maxchar" to 0, the default
    // limit; "textcolor" to the current colour. A "textpadding" or "inset" that does not parse
    // falls through to CControlUI::SetAttribute.
    if (name == L"multiline")
        SetMultiLine(uilib::ParseBool(value, true));
    else if (name == L"rich")
        SetRich(uilib::ParseBool(value));
    else if (name == L"readonly")
        SetReadOnly(uilib::ParseBool(value));
    else if (name == L"wordwrap")
        SetWordWrap(uilib::ParseBool(value, true));
    else if (name == L"wantreturn")
        SetWantReturn(uilib::ParseBool(value, true));
    else if (name == L"wanttab")
        SetWantTab(uilib::ParseBool(value));
    else if (name == L"wantctrlreturn")
        m_bWantCtrlReturn = uilib::ParseBool(value);
    else if (name == L"password")
        SetPassword(uilib::ParseBool(value));
    else if (name == L"font")
        SetFont(uilib::ParseIntOr(value, -1));
    else if (name == L"textcolor")
        SetTextColor(uilib::ParseColorOr(value, m_dwTextColor));
    else if (name == L"textpadding" && uilib::ParseRect(value, rc))
        SetTextPadding(rc);
    else if (name == L"inset" && uilib::ParseRect(value, rc))
        SetInset(rc);
    else if (name == L"maxchar")
        SetLimitText(uilib::ParseIntOr(value, 0));
    else if (name == L"align") {
        // Matches by substring and checks "center" first, so a value holding both words is
        // centred. Anything else aligns left.
        if (value.find(L"center") != std::wstring_view::npos)
            SetAlign(PFA_CENTER);
        else if (value.find(L"right") != std::wstring_view::npos)
            SetAlign(PFA_RIGHT);
        else
            SetAlign(PFA_LEFT);
    } else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

HWND CRichEditUI::TextHostWindow() const {
    // The host draws into and takes input through the manager's paint window, which is null before
    // the control is attached.
    return m_pManager ? m_pManager->GetPaintWindow() : nullptr;
}
void CRichEditUI::TextHostInvalidate() {
    Invalidate();
}
bool CRichEditUI::TextHostSetTimer(UINT id, UINT elapse) {
    return CControlUI::SetTimer(id, elapse);
}
void CRichEditUI::TextHostKillTimer(UINT id) {
    CControlUI::KillTimer(id);
}
void CRichEditUI::TextHostSetCapture(bool capture) {
    if (!m_pManager) return;
    if (capture)
        m_pManager->SetCapture();
    else
        m_pManager->ReleaseCapture();
}
void CRichEditUI::TextHostSetFocus() {
    SetFocus();
}
bool CRichEditUI::TextHostHasFocus() const {
    return IsFocused();
}

void CRichEditUI::TextHostNotify(DWORD code, void*) {
    // Only EN_CHANGE is used. Outside ChangeText, for example from mouse actions, every EN_CHANGE
    // is forwarded.
    if (code != EN_CHANGE) return;
    if (m_nChangeDepth > 0) {
        if (m_bChangeSeen) return; // one notification per change, however many pieces it had
        m_bChangeSeen = true;
    }
    if ((m_dwEventMask & ENM_CHANGE) && m_pManager) m_pManager->SendNotify(this, L"textchanged");
}
