// The text tool's box: setup, placement, growth while typing, font size and commit.
#include <cwchar>

#include "capturo/annotate/Annotator.h"
#include "capturo/annotate/ShapeGeometry.h"
#include "capturo/annotate/TextBoxGeometry.h"
#include "uilib/UILib.h"

CRichEditUI* CAnnotator::Edit() const {
    return textBox_ ? static_cast<CRichEditUI*>(textBox_->GetInterface(L"RichEdit")) : nullptr;
}

bool CAnnotator::TextBoxHasFocus() const {
    return textBox_ && textBox_->IsVisible() && textBox_->GetManager() &&
           textBox_->GetManager()->GetFocus() == textBox_;
}

int CAnnotator::FontSizeFromList() const {
    return fontSizeList_ ? static_cast<int>(std::wcstol(fontSizeList_->GetText().GetData(), nullptr, 10)) : 0;
}

void CAnnotator::SetTextBoxColor() {
    if (CRichEditUI* edit = Edit()) edit->SetTextColor(currentColor_);
}

void CAnnotator::SetUpTextBox() {
    CRichEditUI* edit = Edit();
    if (!edit) return;
    edit->SetEventMask(edit->GetEventMask() | ENM_CHANGE);
    edit->SetVisible(false);
    edit->SetEnabled(false);
    edit->SetTextColor(kDefaultColor);
    edit->SetFont(FontSizeFromList());
}

void CAnnotator::MoveTextBox() {
    if (textBox_) textBox_->SetPos(textRect_, true);
}

void CAnnotator::TrackTextBox(POINT p) {
    textRect_ = TrackTextRect(dragStart_, p);
    MoveTextBox();
}

void CAnnotator::OpenTextBox() {
    CRichEditUI* edit = Edit();
    if (!edit) return;
    if (placingText_) {
        textRect_ = OpenTextRect(textRect_, dragStart_, dragEnd_, host_->GetSelectionRect());
        MoveTextBox();
    }
    placingText_ = false;
    edit->SetEnabled(true);
    edit->SetVisible(true);
    edit->SetReadOnly(false);
    edit->SetFocus();
}

void CAnnotator::OnFontSizeSelected() {
    if (CRichEditUI* edit = Edit()) edit->SetFont(FontSizeFromList());
}

namespace {

// The caret in the text's own pixels: the box scrolls its text to keep the caret in view once
// it can grow no more, and where the caret would be without that scrolling is what tells
// whether the text still fits.
POINT CaretInText(CRichEditUI& edit) {
    POINT caret{};
    ::GetCaretPos(&caret);
    POINT scroll{};
    edit.TxSendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    return POINT{caret.x + scroll.x, caret.y + scroll.y};
}

} // namespace

void CAnnotator::OnTextChanged() {
    CRichEditUI* edit = Edit();
    // The forced line break below raises its own change notification while this call runs; the
    // box is placed once, by this call, for the text with the break.
    if (!edit || !edit->IsFocused() || growingTextBox_) return;
    const CDuiString text = edit->GetText();
    if (text.Str() == lastText_) return;
    growingTextBox_ = true;
    tagTextGrowthInput input{textRect_,       host_->GetSelectionRect(), CaretInText(*edit),
                             edit->GetFont(), FontSizeFromList(),        text.GetLength(),
                             lastTextLength_, edit->GetLineCount()};
    tagTextGrowth growth = GrowTextRect(input);
    if (growth.appendLineBreak) {
        edit->AppendText(L"\r", false);
        // Grown for the line the caret moved to, not the one it left.
        input.caret = CaretInText(*edit);
        input.length = edit->GetText().GetLength();
        input.lineCount = edit->GetLineCount();
        growth = GrowTextRect(input);
    }
    textRect_ = growth.textRect;
    if (growth.makeReadOnly) {
        // Only this change is taken back: an undo would take back all typing since the box
        // opened, which the text services keep as one step.
        edit->SetReadOnly(true);
        edit->SetText(lastText_.c_str());
        const long end = static_cast<long>(edit->GetTextLength());
        edit->SetSel(end, end);
    }
    MoveTextBox();
    lastText_ = edit->GetText().Str();
    lastTextLength_ = static_cast<int>(edit->GetTextLength());
    growingTextBox_ = false;
}

void CAnnotator::CommitTextBox() {
    CRichEditUI* edit = Edit();
    if (!edit) return;
    const CDuiString text = edit->GetText();
    if (!text.IsEmpty()) {
        items_.push_back(
            MakeTextItem(textRect_, edit->GetInset(), FontSizeFromList(), currentColor_, text.Str()));
        currentItem_.reset();
        const RECT area = ItemPaintBounds(items_.back());
        host_->Invalidate(&area, true, false);
        edit->SetText(L"");
        lastText_.clear();
        lastTextLength_ = 0;
    }
    if (currentTool_ != kKindText) edit->SetVisible(false);
}
