// COcrWriting: the result window "屏幕识图". The recognition picture with its block frames on
// the left (the picture view), one editable row per block on the right, and the copy and save
// buttons; with no rows, one line where they would be says whether the engine found nothing or
// could not run. Picture and rows are linked through the messages of OcrMessages.h.
// Made hidden once per process; filled and shown by each recognition job. Closing it (the close
// button or the window system's close) ends the capture session; the window itself is only
// destroyed by its owner through Destroy. UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "capturo/annotate/ImageExport.h"
#include "capturo/ocr/ResultExport.h"
#include "capturo/ocr/ResultWindow.h"
#include "capturo/ocr/ShadowedWindow.h"
#include "capturo/skin/Resources.h"
#include "uilib/UILib.h"

class CButtonUser;
class CListUI;
class CRichEditShow;
class CRichEditUI;

// What the result window needs from the program around it.
struct tagResultWindowHost {
    // The selection as it was before the job, for "pic.jpg".
    ComposeFn composeSelection;
    // A picture registered elsewhere under `name` (the job's paint manager), or nullptr.
    std::function<const TImageInfo*(const wchar_t* name)> findPicture;
};

// One row of the list and what it holds.
struct tagResultRow {
    CControlUI* row = nullptr;
    CControlUI* order = nullptr;
    CRichEditUI* field = nullptr;
    std::wstring pendingText; // the block's text until the rows are laid out
    std::wstring fullText;    // the block's whole text when the row shows only its start
    bool edited = false;      // its shown text changed since the build
    RECT box{};               // the block's box and confidence, for "result.json"
    int confidence = 0;
};

class COcrWriting : public CShadowedWindow, public IResultWindow {
  public:
    COcrWriting(HWND captureWindow, tagResultWindowHost host);

    // ---- IResultWindow ----
    HWND Hwnd() const override { return m_hWnd; }
    bool ResultsShown() const override { return resultsShown_; }
    void HideForNextSession() override;
    void PlacePictureView(int windowWidth, int windowHeight, const wchar_t* pictureName) override;
    void SetNaturalPictureRect(const RECT& rect) override { naturalPicture_ = rect; }
    void SetBlocks(const std::vector<tagScShape>& blocks) override;
    void BuildResultRows(const std::vector<tagScShape>& blocks) override;
    void ShowListAndPicture() override;
    void SetResultsShown(bool shown) override { resultsShown_ = shown; }
    void SetEngineResult(int result) override { engineResult_ = result; }
    void Destroy() override;

    void AddResultRow(CControlUI* row, const std::wstring& text, int number);
    void RelayoutRows();
    void FitPicture();
    void ShowFloatingText(int x, int y, int width, int height, CRichEditUI* field);
    // Each row's text followed by a line feed.
    std::wstring RowsText() const;
    // The line shown where the rows would be, empty while it is hidden.
    std::wstring EmptyLineText() const;

    CListUI* RowList() const { return rowList_; }
    CButtonUser* PictureView() const { return pictureView_; }
    CRichEditShow* FloatingWindow() const { return floating_; }
    int RowsHeight() const { return rowsHeight_; }

  protected:
    LPCTSTR GetWindowClassName() const override { return L"UIOCRWriting"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return L"ocrwriting.xml"; }
    UILIB_RESOURCETYPE GetResourceType() override { return UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() override { return MAKEINTRESOURCEW(CAPTURO_SKIN_RESOURCE_ID); }
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

  private:
    ~COcrWriting() override = default;

    void LayoutRows();
    void LayOutNow();
    void FillRowTexts();
    void KeepCentreWhenGrown(WINDOWPOS& pos) const;
    void GiveRowsProvisionalHeights();
    void OnMouseMove(POINT p);
    void OnBlockHover(int block, bool over);
    void OnRowTextChanged(CRichEditUI* field);
    void CloseResults();
    void ShowEmptyLine();
    std::vector<std::wstring> RowTexts() const;
    void CopyRows();
    void SaveRows();
    void ColourAllRowsBlack();
    void UseRegisteredPicture(const wchar_t* name);
    CControlUI* RowAt(int index) const;
    CRichEditUI* RowField(int index) const;
    CControlUI* RowOrder(int index) const;

    HWND captureWindow_;
    tagResultWindowHost host_;
    CListUI* rowList_ = nullptr;
    CButtonUser* pictureView_ = nullptr;
    CControlUI* editButton_ = nullptr;
    CControlUI* copyButton_ = nullptr;
    CControlUI* saveButton_ = nullptr;
    CRichEditUI* hoveredField_ = nullptr;
    CControlUI* focusedField_ = nullptr;
    CRichEditUI* selectedField_ = nullptr;
    std::vector<tagResultRow> rows_;
    int rowsHeight_ = 0;
    int blockCount_ = 0;
    RECT naturalPicture_{};
    bool resultsShown_ = false;
    bool buildingRows_ = false;
    CControlUI* panelField_ = nullptr;
    CControlUI* panel_ = nullptr;
    CRichEditShow* floating_ = nullptr;
    CControlUI* emptyLine_ = nullptr; // "rows_status": why there are no rows
    int engineResult_ = 0;            // the last job's engine result: blocks, or a negative failure
    tagOwnResultFolder ownFolder_;
    std::wstring copiedPictureName_; // a copy of the job's picture registered here, if one was needed
};
