// CScrCaptureWnd: the one full-screen capture window of the process. It dispatches the session's
// messages to the parts that own its state, each in its own file: the selection (Selection.h),
// the session's images (SessionImages.h), the magnifier overlay (MagnifierOverlay.h), window
// detection (WindowDetection.h), the tools (capturo/annotate/Annotator.h) and the recognition
// job (capturo/ocr/RecognitionJob.h). The parts reach the window through the host interfaces it
// implements; it keeps the session's operations (SetSelectionInsets, ResetSelection, EndSession).
// Threading: the window, its parts and every control belong to the UI thread. Detection workers
// only search windows and send their result (kMsgDetectionResult); the recognition worker sends
// its steps that touch controls or images (kMsgRunOnUiThread). Flags that workers read are atomic.
#pragma once

#include <atomic>

#include "capturo/annotate/AnnotationHost.h"
#include "capturo/annotate/Annotator.h"
#include "capturo/app/CanvasUI.h"
#include "capturo/app/MagnifierOverlay.h"
#include "capturo/app/MagnifierUI.h"
#include "capturo/app/PinWindow.h"
#include "capturo/app/Selection.h"
#include "capturo/app/SessionImages.h"
#include "capturo/app/TrayIcon.h"
#include "capturo/app/WindowDetection.h"
#include "capturo/ocr/RecognitionJob.h"
#include "capturo/skin/Resources.h"
#include "uilib/UILib.h"

class CScrCaptureWnd : public WindowImplBase,
                       public ISelectionHost,
                       public IAnnotationHost,
                       public IRecognitionHost,
                       public IOverlayPainter {
  public:
    // The instance of the process, made on first use; OnFinalMessage deletes it. After that it
    // is nullptr, so that a late caller on any thread never makes a second window.
    static CScrCaptureWnd* GetInstance();

    void SetResident(bool resident) { resident_ = resident; }

    // ---- the session ----
    void EndSession() override;
    void ResetSelection(bool keepFixed) override;

    // ---- the selection (ISelectionHost) ----
    RECT GetScreenRect() const override { return selection_.Screen(); }
    tagSelectionInsets GetSelectionInsets() const override { return selection_.Insets(); }
    // Window pixels: the window covers the screen rectangle, whose mapping converts to the screen.
    RECT GetSelectionRect() const override { return selection_.Rect(); }
    RECT GetCanvasRect() const override { return selection_.CanvasRect(); }
    void SetSelectionInsets(const tagSelectionInsets& next) override;
    bool IsToolActive() const override { return annotation_.IsToolActive(); }
    RECT RecomputeItemsBounds() override;
    void PlaceToolbar() override { annotation_.PlaceToolbar(); }
    void ShowToolbar() override { annotation_.ShowToolbar(); }
    void HideToolbarPanelsAndTextBox() override { annotation_.HideToolbarPanelsAndTextBox(); }
    void SetMagnifierShown(bool shown) override;
    bool DrawPaintItems(HDC dc) override;

    // ---- the magnifier overlay (IOverlayPainter) ----
    bool PaintOverlay(HDC dc) override;

    // ---- the tools (IAnnotationHost) ----
    const std::vector<RECT>& GetMonitorAreas() const override { return selection_.MonitorAreas(); }
    void SendCommand(UINT id) override;
    CControlUI* FindControl(const wchar_t* name) const override { return WindowImplBase::FindControl(name); }
    bool CursorIsCross() const override;
    void Invalidate(const RECT* area, bool erase, bool updateNow) override;
    // A "datatext" click: starts a recognition job on a worker unless one runs.
    void StartRecognition() override { recognition_.Start(); }

    // ---- the recognition job (IRecognitionHost) ----
    HWND Hwnd() const override { return m_hWnd; }
    std::optional<RECT> SelectionMonitorArea() const override;
    uilib::BitmapHandle ComposeSelection() override;
    void DimWholeScreen() override;
    void StoreSelection(const RECT& selection) override;
    CPaintManagerUI& ImageTable() override { return m_pm; }

  protected:
    LPCTSTR GetWindowClassName() const override { return L"UIScrCaptureFrame"; }
    UINT GetClassStyle() const override { return UI_CLASSSTYLE_DIALOG; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    void Notify(TNotifyUI& msg) override;
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return L"ScrCapture.xml"; }
    UILIB_RESOURCETYPE GetResourceType() override { return UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() override { return MAKEINTRESOURCEW(CAPTURO_SKIN_RESOURCE_ID); }
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    // WM_COMMAND: ids 200..211 give 0 with handled left true; others clear it.
    virtual LRESULT OnCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  private:
    CScrCaptureWnd();
    ~CScrCaptureWnd() override;

    // Initialisation and the start of a session.
    bool BindParts();
    void ReadScreen();
    void CoverScreen();
    void RegisterSessionImages(const wchar_t* lastMask);
    void StartNextSession();
    void SaveSettings();
    // Settings saved, the notification-area icon gone, then the message loop ends.
    void QuitProcess();
    void ReleaseWindowSurface();

    // Message handlers.
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(BOOL& bHandled);
    LRESULT OnHotKey(WPARAM id);
    LRESULT OnKeyDownMessage(WPARAM key, BOOL& bHandled);
    LRESULT OnKeyUpMessage();
    LRESULT OnMouseMoveMessage(LPARAM lParam, BOOL& bHandled);
    LRESULT OnLButtonDownMessage(LPARAM lParam, BOOL& bHandled);
    LRESULT OnLButtonUpMessage(LPARAM lParam);
    LRESULT OnLButtonDblClk(LPARAM lParam);
    LRESULT OnRButtonUp(LPARAM lParam);
    LRESULT OnDetectionResult(WPARAM found, const RECT& rect);
    LRESULT OnDpiChanged();

    // The notification-area icon of a resident instance: its clicks and its menu's commands.
    void ShowTrayIcon();
    LRESULT OnTrayIcon(LPARAM mouseMessage);
    void RunTrayCommand(UINT id);

    // Region selection before a region is fixed.
    LRESULT ContinueDrag(POINT p, BOOL& bHandled);
    void FixRegion();
    void RepaintMagnifier();
    bool HitToolbarOrPanels(POINT p) const { return annotation_.HitToolbarOrPanels(p.x, p.y); }

    // The second, from its first paint, during which the magnifier says the colour was copied.
    static constexpr UINT_PTR kColourNoteTimer = 0x0E14;
    // Keys of a shown session (ScrCaptureKeys.cpp); true when the key was one of them.
    bool OnSessionKey(WPARAM key);
    void MoveCursorByKey(int dx, int dy);
    void StepSelectionByKey(int dx, int dy, bool resize);
    void CopyColourUnderCursor();
    void EndColourNote();
    // Pins the selection with its annotations to the screen and ends the session.
    void PinSelection();
    void OnLastPinClosed();

    CSelection selection_;
    CSessionImages images_;
    CMagnifierOverlay magnifier_;
    CWindowDetection detection_;
    CAnnotator annotation_{this};
    CRecognitionJob recognition_{*this};
    // Pins outlive the sessions: a one-shot instance waits for the last to close.
    CPinBoard pins_{[this] { OnLastPinClosed(); }};
    uilib::MenuHandle contextMenu_;
    CTrayIcon tray_;
    HCURSOR captureCursor_ = nullptr;
    tagItemsBounds itemsBounds_{};
    std::atomic<bool> resident_{false};
    // A resident instance between sessions.
    std::atomic<bool> waiting_{false};
};
