// CRichEditShow: the floating text window that opens under a hovered block with its row's
// text. Every change is written back to the row at once; the window grows and shrinks by 24
// pixels a line; "btn_copy1" copies its text. Created hidden by the result window, which owns
// it; closing it through the window system only hides it. UI thread only.
#pragma once

#include "capturo/ocr/ShadowedWindow.h"
#include "capturo/skin/Resources.h"

class CRichEditUI;

class CRichEditShow : public CShadowedWindow {
  public:
    explicit CRichEditShow(HWND owner) : owner_(owner) {}
    ~CRichEditShow() override = default;

    CRichEditUI* TextField() const { return textField_; }
    CRichEditUI* SourceField() const { return sourceField_; }
    // The result window forgets its rows: the source field must not outlive them.
    void ForgetSourceField() { sourceField_ = nullptr; }

  protected:
    LPCTSTR GetWindowClassName() const override { return L"RichEdit"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return L"showtext.xml"; }
    UILIB_RESOURCETYPE GetResourceType() override { return UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() override { return MAKEINTRESOURCEW(CAPTURO_SKIN_RESOURCE_ID); }
    void Notify(TNotifyUI& msg) override;

  private:
    void ShowText(CRichEditUI* source);
    void OnTextChanged();

    HWND owner_;
    CRichEditUI* textField_ = nullptr;
    CRichEditUI* sourceField_ = nullptr;
    int lineCount_ = 0;
};
