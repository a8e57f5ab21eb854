// The floating text window (see the header).
#include "capturo/ocr/RichEditShow.h"

#include <cstdio>
#include <new>

#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/ResultExport.h"
#include "uilib/controls/RichEditUI.h"

void CRichEditShow::InitWindow() {
    // Without the skin's "editText" field the window has nothing to show, and the whole message
    // loop is asked to end.
    textField_ = static_cast<CRichEditUI*>(FindControl(L"editText"));
    if (!textField_) {
        PostQuitMessage(0);
        return;
    }
    // Change notifications are off by default; without ENM_CHANGE, OnTextChanged would never run
    // and edits would not reach the row.
    textField_->SetEventMask(textField_->GetEventMask() | ENM_CHANGE);
}

void CRichEditShow::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    // The object deletes itself after its final message, so no pointer to it may be used
    // afterwards.
    delete this;
}

LRESULT CRichEditShow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == kMsgShowText) {
        // lParam carries the row's rich edit field whose text is to be shown.
        ShowText(reinterpret_cast<CRichEditUI*>(lParam));
    } else if (uMsg == WM_CLOSE) {
        // Alt+F4 and the like only hide the window: the result window keeps using it.
        ShowWindow(false, false);
        return 0;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void CRichEditShow::ShowText(CRichEditUI* source) {
    if (!textField_ || !source) return;
    // Every mouse movement over a block shows its text again; the same text needs no new wrapping.
    if (source == sourceField_ && textField_->GetText() == source->GetText()) return;
    sourceField_ = source;
    textField_->SetVisible(false);
    textField_->SetText(source->GetText());
    textField_->SetVisible(true);
    // The line count taken after the new text is in place is the baseline OnTextChanged measures
    // growth against.
    lineCount_ = textField_->GetLineCount();
}

void CRichEditShow::OnTextChanged() {
    if (!sourceField_) return;
    const CDuiString text = textField_->GetText();
    // A change that leaves the text equal to the row's writes nothing back. That covers the one
    // raised by ShowText's own SetText.
    if (text == sourceField_->GetText()) return;
    const int lines = textField_->GetLineCount();
    // Going from 2 lines to 3 grows the window by 24 pixels; going from 3 to 1 shrinks it by 48.
    if (lines != lineCount_) {
        CControlUI* row = sourceField_->GetParent();
        // "Order" is looked up through this window's manager first, then through the row's own
        // manager.
        CControlUI* order = row ? m_pm.FindSubControlByName(row, L"Order") : nullptr;
        if (!order && row && row->GetManager())
            order = row->GetManager()->FindSubControlByName(row, L"Order");
        if (order) order->SetUserData(L"");
        ::SendMessageW(owner_, kMsgRowsRelayout, 0, 0);
        RECT r{};
        ::GetWindowRect(m_hWnd, &r);
        ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top + 24 * (lines - lineCount_),
                     TRUE);
        lineCount_ = lines;
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    // The row gets the text only after the relayout and resize, whether or not the line count
    // changed.
    sourceField_->SetText(text);
}

void CRichEditShow::Notify(TNotifyUI& msg) {
    if (msg.sType == L"textchanged" && msg.pSender == textField_) {
        OnTextChanged();
    } else if ((msg.sType == L"setfocus" || msg.sType == L"killfocus") && msg.pSender == textField_) {
        // Grey while the field has focus, white otherwise.
        textField_->SetBkColor(msg.sType == L"setfocus" ? 0xFFBFBFBF : 0xFFFFFFFF);
    } else if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"btn_copy1") {
        try {
            // Building the wide string may throw; the failure is printed and the click goes no
            // further, since the return skips the base Notify.
            if (textField_) CopyTextToClipboard(m_hWnd, std::wstring(textField_->GetText().GetData()));
        } catch (const std::bad_alloc&) {
            std::fputs(kClipboardMemoryFailed, stdout);
        }
        return;
    }
    WindowImplBase::Notify(msg);
}
