// The result window: rows, picture fit, hover links, buttons (see the header).
#include "capturo/ocr/OcrWriting.h"

#include <windowsx.h>

#include <cwchar>

#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/PictureView.h"
#include "capturo/ocr/ResultExport.h"
#include "capturo/ocr/ResultLayout.h"
#include "capturo/ocr/ResultText.h"
#include "capturo/ocr/RichEditShow.h"
#include "uilib/controls/ListUI.h"
#include "uilib/controls/RichEditUI.h"

namespace {

constexpr UINT kCmdEndFromResults = 211;
constexpr DWORD kBlack = 0xFF000000;
constexpr DWORD kRed = 0xFFFF0000;

int UserDataNumber(const CControlUI* c) {
    const CDuiString data = c->GetUserData();
    return data.IsEmpty() ? 0 : int(std::wcstol(data.GetData(), nullptr, 10));
}

void SetUserDataNumber(CControlUI* c, int n) { c->SetUserData(std::to_wstring(n).c_str()); }

// The field's colour for its whole text: under Wine a new default colour does not reach text
// that is already there.
void SetFieldColour(CRichEditUI* field, DWORD argb) {
    if (field->GetTextColor() == argb) return;
    field->SetTextColor(argb);
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.crTextColor = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    field->TxSendMessage(EM_SETCHARFORMAT, SCF_ALL, LPARAM(&format));
    field->Invalidate();
}

bool IsNamed(const CControlUI* c, const wchar_t* name) { return c && c->GetName() == name; }

// Places a floating control at `rc` relative to its parent.
void PlaceFloating(CControlUI* c, const RECT& rc) {
    // Every hover asks for a fit; an unchanged place must not lay the window out again.
    const RECT now = c->GetFloatPos();
    if (c->IsFloat() && EqualRect(&now, &rc) && c->GetFixedWidth() == rc.right - rc.left &&
        c->GetFixedHeight() == rc.bottom - rc.top)
        return;
    c->SetFloat(true);
    c->SetFixedXY(SIZE{rc.left, rc.top});
    c->SetFixedWidth(rc.right - rc.left);
    c->SetFixedHeight(rc.bottom - rc.top);
    if (CControlUI* parent = c->GetParent()) {
        const RECT& p = parent->GetPos();
        c->SetPos(RECT{p.left + rc.left, p.top + rc.top, p.left + rc.right, p.top + rc.bottom});
    }
}

}  // namespace

COcrWriting::COcrWriting(HWND captureWindow, tagResultWindowHost host)
    : captureWindow_(captureWindow), host_(std::move(host)) {}

// ---- creation ----

LRESULT COcrWriting::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    shadow_.Create(m_hWnd);
    shadow_.SetSize(5);
    shadow_.SetPosition(0, 0);
    const LRESULT result = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (result == 0) ApplySkinShadow(shadow_, m_pm);
    return result;
}

void COcrWriting::InitWindow() {
    panelField_ = FindControl(L"editText");
    if (panelField_) panelField_->SetVisible(false);
    panel_ = FindControl(L"VerShowText");
    rowList_ = static_cast<CListUI*>(FindControl(L"HorShowPicLayout"));
    CControlUI* view = FindControl(L"showpic");
    pictureView_ = view ? static_cast<CButtonUser*>(view->GetInterface(L"CButtonUser")) : nullptr;
    editButton_ = FindControl(L"btn_edit");
    copyButton_ = FindControl(L"btn_copy");
    saveButton_ = FindControl(L"btn_save");
    if (!panelField_ || !panel_ || !rowList_ || !pictureView_ || !editButton_ || !copyButton_ || !saveButton_) {
        PostQuitMessage(0);
        return;
    }
    pictureArea_ = pictureView_->GetParent();
    pictureView_->SetOwnerWindow(m_hWnd);
    floating_ = new CRichEditShow(m_hWnd);
    if (floating_->Create(m_hWnd, L"", UI_WNDSTYLE_DIALOG, WS_EX_WINDOWEDGE)) {
        floating_->CenterWindow();
        floating_->ShowWindow(false, false);
    } else {
        floating_ = nullptr;  // its final message deleted it
    }
}

CControlUI* COcrWriting::CreateControl(LPCTSTR pstrClass) {
    if (std::wcscmp(pstrClass, L"CButtonUser") == 0) return new CButtonUser;
    return nullptr;
}

void COcrWriting::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

void COcrWriting::Destroy() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);  // the final message deletes the object
    else
        delete this;
}

// ---- the hand-over of a job's results ----

void COcrWriting::PlacePictureView(int windowWidth, int windowHeight, const wchar_t* pictureName) {
    if (!pictureView_) return;
    PlaceFloating(pictureView_, RECT{0, 0, windowWidth - kSidePanelWidth, windowHeight - kTitleBarHeight});
    UseRegisteredPicture(pictureName);
    pictureView_->SetBkImage(pictureName ? pictureName : L"");
}

// The job registers its picture with its own paint manager; this window draws it from a copy
// in its own table unless the name is already known here (or shared).
void COcrWriting::UseRegisteredPicture(const wchar_t* name) {
    if (!copiedPictureName_.empty()) {
        m_pm.RemoveImage(copiedPictureName_.c_str());
        copiedPictureName_.clear();
    }
    if (!name || !*name || m_pm.GetImage(name) || !host_.findPicture) return;
    const TImageInfo* source = host_.findPicture(name);
    if (!source || !source->hBitmap) return;
    HBITMAP copy = HBITMAP(::CopyImage(source->hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!copy) return;
    if (m_pm.AddImage(name, copy, source->nX, source->nY, false)) copiedPictureName_ = name;
}

void COcrWriting::SetBlocks(const std::vector<tagScShape>& blocks) {
    if (pictureView_) pictureView_->SetBlocks(blocks);
}

void COcrWriting::ShowListAndPicture() {
    if (rowList_) rowList_->SetVisible(true);
    if (pictureView_) pictureView_->SetVisible(true);
}

// ---- rows ----

void COcrWriting::BuildResultRows(const std::vector<tagScShape>& blocks) {
    if (!rowList_ || !pictureView_) return;
    pictureView_->SetZoom(1.0);
    // The rows go: nothing may keep pointing into them.
    hoveredField_ = nullptr;
    selectedField_ = nullptr;
    focusedField_ = nullptr;
    if (floating_) {
        floating_->ForgetSourceField();
        floating_->ShowWindow(false, false);
    }
    m_pm.SetFocus(nullptr);
    rowList_->RemoveAll();
    rowsHeight_ = 0;
    blockCount_ = int(blocks.size());
    CDialogBuilder builder;
    buildingRows_ = true;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::wstring text = RowTextFromBlock(blocks[i].text, CP_THREAD_ACP);
        CControlUI* row = i == 0 ? builder.Create(L"Userlistitem.xml", this, &m_pm) : builder.Create(this, &m_pm);
        if (!row) break;
        AddResultRow(row, text, int(i) + 1);
    }
    buildingRows_ = false;
}

void COcrWriting::AddResultRow(CControlUI* row, const std::wstring& text, int number) {
    if (!rowList_->Add(row)) return;
    CControlUI* order = m_pm.FindSubControlByName(row, L"Order");
    auto* field = static_cast<CRichEditUI*>(m_pm.FindSubControlByName(row, L"EditData"));
    if (order) order->SetText(std::to_wstring(number).c_str());
    int endY = 0;
    if (field) {
        field->SetEventMask(field->GetEventMask() | ENM_CHANGE);
        SetUserDataNumber(field, number);
        // One append for the whole text: the same row as one per character, without a change
        // notification and a line count per character (a 100,000-character block stays quick).
        if (!text.empty()) field->AppendText(text.c_str(), false);
        endY = field->PosFromChar(field->GetTextLength()).y;
    }
    SetUserDataNumber(row, rowsHeight_);
    const int height = ProvisionalRowHeight(endY);
    if (height != 30) row->SetFixedHeight(height);
    rowsHeight_ += height;
}

CControlUI* COcrWriting::RowAt(int index) const {
    return rowList_ && index >= 0 && index < rowList_->GetCount() ? rowList_->GetItemAt(index) : nullptr;
}

CRichEditUI* COcrWriting::RowField(int index) const {
    CControlUI* row = RowAt(index);
    return row ? static_cast<CRichEditUI*>(const_cast<CPaintManagerUI&>(m_pm).FindSubControlByName(row, L"EditData"))
               : nullptr;
}

CControlUI* COcrWriting::RowOrder(int index) const {
    CControlUI* row = RowAt(index);
    return row ? const_cast<CPaintManagerUI&>(m_pm).FindSubControlByName(row, L"Order") : nullptr;
}

// Message 1125: every row gets the height of its text's lines.
void COcrWriting::LayoutRows() {
    rowsHeight_ = 0;
    for (int i = 0; i < blockCount_; ++i) {
        CControlUI* row = RowAt(i);
        CRichEditUI* field = RowField(i);
        CControlUI* order = RowOrder(i);
        if (!row || !field || !order) continue;
        SetUserDataNumber(row, rowsHeight_);
        const int h = RowHeightForLines(field->GetLineCount());
        row->SetFixedHeight(h);
        SetUserDataNumber(order, h);
        rowsHeight_ += h;
    }
    FitPicture();
}

// Message 1128 and a row's new height: the rows keep the heights their "Order" holds.
void COcrWriting::RelayoutRows() {
    if (!rowList_) return;
    int offset = 0;
    for (int i = 0; i < rowList_->GetCount(); ++i) {
        CControlUI* row = RowAt(i);
        CControlUI* order = RowOrder(i);
        if (!order) continue;
        const int h = UserDataNumber(order);
        SetUserDataNumber(order, h);
        row->SetFixedHeight(h);
        SetUserDataNumber(row, offset);
        offset += h;
    }
}

void COcrWriting::OnRowTextChanged(CRichEditUI* field) {
    if (buildingRows_) return;  // the rows layout after the build gives every row its height
    const int n = UserDataNumber(field);
    CControlUI* row = RowAt(n - 1);
    CControlUI* order = RowOrder(n - 1);
    if (!row || !order) return;
    const int h = RowHeightForLines(field->GetLineCount());
    if (UserDataNumber(order) != h || order->GetUserData().IsEmpty()) {
        SetUserDataNumber(order, h);
        RelayoutRows();
    }
}

std::wstring COcrWriting::RowsText() const {
    std::vector<std::wstring> rows;
    if (rowList_) {
        for (int i = 0; i < rowList_->GetCount(); ++i)
            if (CRichEditUI* field = RowField(i)) rows.emplace_back(field->GetText().GetData());
    }
    return JoinRowsText(rows);
}

// ---- the picture ----

void COcrWriting::FitPicture() {
    if (!pictureView_ || naturalPicture_.right - naturalPicture_.left <= 0) return;
    RECT wr{};
    ::GetWindowRect(m_hWnd, &wr);
    const tagPictureFit fit = FitPictureInWindow(naturalPicture_.right - naturalPicture_.left,
                                                 naturalPicture_.bottom - naturalPicture_.top, wr.right - wr.left,
                                                 wr.bottom - wr.top);
    PlaceFloating(pictureView_, fit.view);
    pictureView_->SetZoom(fit.zoom);
}

// ---- the mouse ----

void COcrWriting::OnMouseMove(POINT p) {
    CControlUI* under = m_pm.FindControl(p);
    if (!under) {
        if (hoveredField_) SetFieldColour(hoveredField_, kBlack);
        return;
    }
    if (IsNamed(under, L"EditData")) {
        auto* field = static_cast<CRichEditUI*>(under);
        SetFieldColour(field, kRed);
        if (field != hoveredField_) {
            if (hoveredField_) SetFieldColour(hoveredField_, kBlack);
            hoveredField_ = field;
        }
        const int n = UserDataNumber(field);
        RECT box{};
        if (pictureView_ && pictureView_->BlockBox(n, box)) {
            const double zoom = pictureView_->Zoom();
            pictureView_->SetBadge(POINT{RoundScaled(box.left * zoom), RoundScaled(box.top * zoom)}, std::to_wstring(n));
        }
        return;
    }
    if (hoveredField_) SetFieldColour(hoveredField_, kBlack);
    if (pictureView_) pictureView_->ClearBadge();
}

void COcrWriting::ColourAllRowsBlack() {
    if (!rowList_) return;
    for (int i = 0; i < rowList_->GetCount(); ++i)
        if (CRichEditUI* field = RowField(i)) {
            if (field->GetTextColor() != kBlack) SetFieldColour(field, kBlack);
        }
}

void COcrWriting::OnBlockHover(int block, bool over) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    const int rows = rowList_ ? rowList_->GetCount() : 0;
    if (over && block >= 1 && block <= rows) {
        ColourAllRowsBlack();
        CRichEditUI* field = RowField(block - 1);
        if (!field) return;
        SetFieldColour(field, kRed);
        selectedField_ = field;
        RECT box{};
        if (pictureView_ && pictureView_->BlockBox(block, box)) {
            const int y = pictureView_->GetPos().top + RoundScaled(box.bottom * pictureView_->Zoom());
            ShowFloatingText(cursor.x, y, field->GetWidth(), field->GetHeight(), field);
        }
        const int offset = UserDataNumber(RowAt(block - 1));
        if (offset >= 0 && offset < rowsHeight_) {
            const SIZE scroll = rowList_->GetScrollPos();
            rowList_->SetScrollPos(SIZE{scroll.cx, offset});
        }
        return;
    }
    ColourAllRowsBlack();
    if (floating_ && ::IsWindowVisible(floating_->GetHWND())) {
        POINT screen{};
        ::GetCursorPos(&screen);
        RECT fr{};
        ::GetWindowRect(floating_->GetHWND(), &fr);
        if (!::PtInRect(&fr, screen)) floating_->ShowWindow(false, false);
    }
}

void COcrWriting::ShowFloatingText(int x, int y, int width, int height, CRichEditUI* field) {
    if (!floating_ || !field) return;
    RECT wr{};
    ::GetWindowRect(m_hWnd, &wr);
    const RECT r = FloatingTextRect(x, y, width, height, wr.bottom - wr.top);
    ::SendMessageW(floating_->GetHWND(), kMsgShowText, 0, LPARAM(field));
    // Shown and placed in one step, so that it never paints at its old place first.
    ::SetWindowPos(floating_->GetHWND(), HWND_TOPMOST, wr.left + r.left, wr.top + r.top, r.right - r.left,
                   r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// ---- messages, notifications, buttons ----

LRESULT COcrWriting::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SIZE: FitPicture(); break;
    case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); break;
    case kMsgBlockHover: OnBlockHover(int(wParam), lParam != 0); break;
    case kMsgRowsLayout: LayoutRows(); break;
    case kMsgPictureFit: FitPicture(); break;
    case kMsgRowsRelayout: RelayoutRows(); break;
    case WM_CLOSE:
        // The window system's close counts as the close button; the window stays for the next job.
        if (::IsWindowVisible(m_hWnd)) CloseResults();
        return 0;
    case WM_DESTROY: floating_ = nullptr; break;  // the owned window goes first and deletes itself
    default: break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void COcrWriting::Notify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (msg.sType == L"textchanged" && IsNamed(sender, L"EditData")) {
        OnRowTextChanged(static_cast<CRichEditUI*>(sender));
    } else if (msg.sType == L"setfocus" && IsNamed(sender, L"EditData")) {
        sender->SetBkColor(0xFFBFBFBF);
        focusedField_ = sender;
    } else if (msg.sType == L"killfocus") {
        if (focusedField_) focusedField_->SetBkColor(0xFFFFFFFF);
    }
    WindowImplBase::Notify(msg);
}

void COcrWriting::CloseResults() {
    if (floating_) floating_->ShowWindow(false, false);
    resultsShown_ = false;
    ::SendMessageW(captureWindow_, WM_COMMAND, kCmdEndFromResults, 0);
}

void COcrWriting::OnClick(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == L"btn_close") {
        CloseResults();
    } else if (name == L"btn_mincopy") {
        SendMessageW(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"maxbtn") {
        SendMessageW(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == L"restorebtn") {
        SendMessageW(WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (name == L"btn_copy") {
        CopyTextToClipboard(RowsText());
    } else if (name == L"btn_save") {
        SaveResults(m_hWnd, RowsText(), host_.composeSelection);
    } else {
        WindowImplBase::OnClick(msg);
    }
}

void COcrWriting::HideForNextSession() {
    ShowWindow(false, true);
    if (floating_) floating_->ShowWindow(false, false);
    hoveredField_ = nullptr;
    selectedField_ = nullptr;
    if (pictureView_) {
        pictureView_->SetZoom(1.0);
        pictureView_->ClearBadge();
    }
}
