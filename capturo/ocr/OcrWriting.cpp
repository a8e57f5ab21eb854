// The result window: rows, picture fit, hover links, buttons (see the header).
#include "capturo/ocr/OcrWriting.h"

#include <windowsx.h>

#include <cstdio>
#include <cwchar>
#include <new>

#include "capturo/annotate/Commands.h"
#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/PictureView.h"
#include "capturo/ocr/ResultExport.h"
#include "capturo/ocr/ResultLayout.h"
#include "capturo/ocr/ResultText.h"
#include "capturo/ocr/RichEditShow.h"
#include "uilib/controls/ListUI.h"
#include "uilib/controls/RichEditUI.h"

namespace {

constexpr DWORD kBlack = 0xFF000000;
constexpr DWORD kRed = 0xFFFF0000;
constexpr size_t kMaxRowCharacters = 5000; // about a quarter of a second of wrapping

int UserDataNumber(const CControlUI* c) {
    const CDuiString data = c->GetUserData();
    return data.IsEmpty() ? 0 : int(std::wcstol(data.GetData(), nullptr, 10));
}

void SetUserDataNumber(CControlUI* c, int n) {
    c->SetUserData(std::to_wstring(n).c_str());
}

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

bool IsNamed(const CControlUI* c, const wchar_t* name) {
    return c && c->GetName() == name;
}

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

} // namespace

COcrWriting::COcrWriting(HWND captureWindow, tagResultWindowHost host)
    : captureWindow_(captureWindow), host_(std::move(host)) {}

// ---- creation ----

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
    emptyLine_ = FindControl(L"rows_status"); // optional: without it an empty list says nothing
    if (!panelField_ || !panel_ || !rowList_ || !pictureView_ || !editButton_ || !copyButton_ ||
        !saveButton_) {
        PostQuitMessage(0);
        return;
    }
    pictureView_->SetOwnerWindow(m_hWnd);
    floating_ = new CRichEditShow(m_hWnd);
    if (floating_->Create(m_hWnd, L"", UI_WNDSTYLE_DIALOG, WS_EX_WINDOWEDGE)) {
        floating_->CenterWindow();
        floating_->ShowWindow(false, false);
    } else {
        floating_ = nullptr; // its final message deleted it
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
        ::DestroyWindow(m_hWnd); // the final message deletes the object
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

// A picture the job registered with the capture window's manager alone is drawn here from a copy
// in this window's table; a shared one (or one known here) is used as it is.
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
    rows_.clear();
    rows_.reserve(blocks.size());
    rowsHeight_ = 0;
    blockCount_ = int(blocks.size());
    LayOutNow();
    CDialogBuilder builder;
    buildingRows_ = true;
    for (size_t i = 0; i < blocks.size(); ++i) {
        CControlUI* row =
            i == 0 ? builder.Create(L"Userlistitem.xml", this, &m_pm) : builder.Create(this, &m_pm);
        if (!row) break;
        AddResultRow(row, RowTextFromBlock(blocks[i].text, CP_THREAD_ACP), int(i) + 1);
        rows_.back().box = RECT{blocks[i].left, blocks[i].top, blocks[i].right, blocks[i].bottom};
        rows_.back().confidence = blocks[i].confidence;
    }
    // The texts go in once the list has laid its rows out at their final width (the second pass
    // after the scroll bar appeared): a rich edit wraps its text again whenever its place changes.
    LayOutNow();
    LayOutNow();
    FillRowTexts();
    buildingRows_ = false;
    GiveRowsProvisionalHeights();
    ShowEmptyLine();
}

void COcrWriting::ShowEmptyLine() {
    if (!emptyLine_) return;
    const wchar_t* line = EmptyResultsLine(engineResult_, rows_.size());
    emptyLine_->SetText(line ? line : L"");
    emptyLine_->SetVisible(line != nullptr);
}

std::wstring COcrWriting::EmptyLineText() const {
    return emptyLine_ && emptyLine_->IsVisible() ? std::wstring(emptyLine_->GetText().GetData())
                                                 : std::wstring();
}

void COcrWriting::FillRowTexts() {
    for (tagResultRow& r : rows_) {
        if (!r.field) continue;
        // One append for the whole text (not one per character with a line count each). Very long
        // texts show their start: the rich edit's wrapping grows with the square of a line's length.
        if (r.pendingText.size() > kMaxRowCharacters) {
            r.fullText = std::move(r.pendingText);
            r.field->AppendText(r.fullText.substr(0, kMaxRowCharacters).c_str(), false);
        } else if (!r.pendingText.empty()) {
            r.field->AppendText(r.pendingText.c_str(), false);
        }
        r.pendingText = std::wstring();
    }
}

void COcrWriting::LayOutNow() {
    RECT client{};
    if (m_pm.GetRoot() && ::GetClientRect(m_hWnd, &client) && !IsRectEmpty(&client))
        m_pm.GetRoot()->SetPos(client, false);
}

void COcrWriting::AddResultRow(CControlUI* row, const std::wstring& text, int number) {
    if (!rowList_->Add(row)) return;
    tagResultRow entry;
    entry.row = row;
    entry.order = m_pm.FindSubControlByName(row, L"Order");
    entry.field = static_cast<CRichEditUI*>(m_pm.FindSubControlByName(row, L"EditData"));
    if (entry.order) entry.order->SetText(std::to_wstring(number).c_str());
    if (entry.field) {
        entry.field->SetEventMask(entry.field->GetEventMask() | ENM_CHANGE);
        SetUserDataNumber(entry.field, number);
        entry.pendingText = text;
    }
    rows_.push_back(std::move(entry));
}

// Each row's height from where its text ends, once the texts are in. The rows are laid out
// already, so each text's end is measured from its field's top without laying the list out again.
void COcrWriting::GiveRowsProvisionalHeights() {
    std::vector<int> heights;
    heights.reserve(rows_.size());
    for (const tagResultRow& r : rows_) {
        int endY = 0;
        if (r.field) {
            POINTL end{};
            r.field->TxSendMessage(EM_POSFROMCHAR, WPARAM(&end), r.field->GetTextLength());
            endY = end.y - r.field->GetPos().top;
        }
        heights.push_back(ProvisionalRowHeight(endY));
    }
    rowsHeight_ = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        SetUserDataNumber(rows_[i].row, rowsHeight_);
        if (heights[i] != 30) rows_[i].row->SetFixedHeight(heights[i]);
        rowsHeight_ += heights[i];
    }
}

CControlUI* COcrWriting::RowAt(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)].row : nullptr;
}

CRichEditUI* COcrWriting::RowField(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)].field : nullptr;
}

CControlUI* COcrWriting::RowOrder(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)].order : nullptr;
}

// Message 1125: every row gets the height of its text's lines. All lines are counted before any
// height changes, so the list is laid out once, not once per row.
void COcrWriting::LayoutRows() {
    std::vector<int> lines(rows_.size(), 0);
    for (size_t i = 0; i < rows_.size() && int(i) < blockCount_; ++i)
        if (rows_[i].field && rows_[i].order) lines[i] = rows_[i].field->GetLineCount();
    rowsHeight_ = 0;
    for (size_t i = 0; i < rows_.size() && int(i) < blockCount_; ++i) {
        const tagResultRow& r = rows_[i];
        if (!r.field || !r.order) continue;
        SetUserDataNumber(r.row, rowsHeight_);
        const int h = RowHeightForLines(lines[i]);
        r.row->SetFixedHeight(h);
        SetUserDataNumber(r.order, h);
        rowsHeight_ += h;
    }
    FitPicture();
}

// Message 1128 and a row's new height: the rows keep the heights their "Order" holds.
void COcrWriting::RelayoutRows() {
    int offset = 0;
    for (const tagResultRow& r : rows_) {
        if (!r.order) continue;
        const int h = UserDataNumber(r.order);
        SetUserDataNumber(r.order, h);
        r.row->SetFixedHeight(h);
        SetUserDataNumber(r.row, offset);
        offset += h;
    }
}

void COcrWriting::OnRowTextChanged(CRichEditUI* field) {
    if (buildingRows_) return; // the rows layout after the build gives every row its height
    const int n = UserDataNumber(field);
    if (n < 1 || n > int(rows_.size()) || rows_[size_t(n) - 1].field != field) return;
    tagResultRow& r = rows_[size_t(n) - 1];
    // Colour changes notify too; only a different text makes a shortened row the user's own.
    if (!r.fullText.empty() && !r.edited)
        r.edited = std::wstring(field->GetText().GetData()) != r.fullText.substr(0, kMaxRowCharacters);
    if (!r.order) return;
    const int h = RowHeightForLines(field->GetLineCount());
    if (UserDataNumber(r.order) != h || r.order->GetUserData().IsEmpty()) {
        SetUserDataNumber(r.order, h);
        RelayoutRows();
    }
}

std::vector<std::wstring> COcrWriting::RowTexts() const {
    std::vector<std::wstring> texts;
    texts.reserve(rows_.size());
    for (const tagResultRow& r : rows_) {
        if (!r.field) continue;
        // A shortened row gives its whole block text until the user edits it.
        texts.push_back(!r.fullText.empty() && !r.edited ? r.fullText
                                                         : std::wstring(r.field->GetText().GetData()));
    }
    return texts;
}

std::wstring COcrWriting::RowsText() const {
    return JoinRowsText(RowTexts());
}

// Very long rows may leave no memory for their copies: the copy then reports it as a failed
// allocation and the save writes nothing.
void COcrWriting::CopyRows() {
    try {
        CopyTextToClipboard(m_hWnd, RowsText());
    } catch (const std::bad_alloc&) {
        std::fputs(kClipboardMemoryFailed, stdout);
    }
}

void COcrWriting::SaveRows() {
    tagResultContent content;
    try {
        const std::vector<std::wstring> texts = RowTexts();
        content.text = JoinRowsText(texts);
        size_t t = 0;
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].field) continue;
            content.blocks.push_back(
                tagResultBlock{int(i) + 1, rows_[i].box, texts[t++], rows_[i].confidence});
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    content.compose = host_.composeSelection;
    SaveResults(m_hWnd, content, ownFolder_);
}

// ---- the picture ----

void COcrWriting::FitPicture() {
    if (!pictureView_ || naturalPicture_.right - naturalPicture_.left <= 0) return;
    RECT wr{};
    ::GetWindowRect(m_hWnd, &wr);
    const tagPictureFit fit = FitPictureInWindow(naturalPicture_.right - naturalPicture_.left,
                                                 naturalPicture_.bottom - naturalPicture_.top,
                                                 wr.right - wr.left, wr.bottom - wr.top);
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
            pictureView_->SetBadge(POINT{RoundScaled(box.left * zoom), RoundScaled(box.top * zoom)},
                                   std::to_wstring(n));
        }
        return;
    }
    if (hoveredField_) SetFieldColour(hoveredField_, kBlack);
    if (pictureView_) pictureView_->ClearBadge();
}

void COcrWriting::ColourAllRowsBlack() {
    for (const tagResultRow& r : rows_)
        if (r.field) SetFieldColour(r.field, kBlack);
}

void COcrWriting::OnBlockHover(int block, bool over) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    const int rows = int(rows_.size());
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
    // Shown and placed in one step, so that it never paints at its old place first; without
    // taking activation, so that a hover does not take the keyboard from a row being edited.
    ::SetWindowPos(floating_->GetHWND(), HWND_TOPMOST, wr.left + r.left, wr.top + r.top, r.right - r.left,
                   r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// ---- messages, notifications, buttons ----

LRESULT COcrWriting::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_WINDOWPOSCHANGING:
        KeepCentreWhenGrown(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_SIZE:
        FitPicture();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case kMsgBlockHover:
        OnBlockHover(int(wParam), lParam != 0);
        break;
    case kMsgRowsLayout:
        LayoutRows();
        break;
    case kMsgPictureFit:
        FitPicture();
        break;
    case kMsgRowsRelayout:
        RelayoutRows();
        break;
    case WM_CLOSE:
        // The window system's close counts as the close button; the window stays for the next job.
        if (::IsWindowVisible(m_hWnd)) CloseResults();
        return 0;
    case WM_DESTROY:
        floating_ = nullptr;
        break; // the owned window goes first and deletes itself
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

// A job asks for the picture's size plus the panel, centred; the skin's minimum size then makes
// the window larger, and it grows around the asked-for centre rather than down and right.
void COcrWriting::KeepCentreWhenGrown(WINDOWPOS& pos) const {
    if ((pos.flags & (SWP_NOSIZE | SWP_NOMOVE)) || ::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd)) return;
    const SIZE minimum = const_cast<CPaintManagerUI&>(m_pm).GetMinInfo();
    if (pos.cx < minimum.cx) pos.x -= (minimum.cx - pos.cx) / 2;
    if (pos.cy < minimum.cy) pos.y -= (minimum.cy - pos.cy) / 2;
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
    ::SendMessageW(captureWindow_, WM_COMMAND, kCmdResultClosed, 0);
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
        CopyRows();
    } else if (name == L"btn_save") {
        SaveRows();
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
