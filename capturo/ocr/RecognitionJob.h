// CRecognitionJob: the capture window's recognition job and the windows that show it (the
// loading window and the result window). A "datatext" click starts it on a worker thread, at
// most one at a time; the engine call is its only long step. It reaches the capture window only
// through IRecognitionHost.
// Threading: made, started and destroyed on the UI thread. The worker sends every step that
// uses objects of the UI library to the UI thread and waits (RunOnWindowThread), so the steps
// keep their order; plain window calls run on the worker.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <vector>

#include "textsight/textsight.h"
#include "uilib/UILib.h"

class CLoadGif;
class IResultWindow;

// What the job needs of the capture window. "UI" operations are called on the UI thread only.
class IRecognitionHost {
  public:
    virtual ~IRecognitionHost() = default;
    // The capture window; any thread.
    virtual HWND Hwnd() const = 0;
    // UI: the selection rectangle in the capture window's pixels.
    virtual RECT GetSelectionRect() const = 0;
    // UI: the work area of the selection's monitor in screen pixels, on which the loading and
    // result windows are centred; none on a one-monitor desktop, where they keep the single
    // screen's placement.
    virtual std::optional<RECT> SelectionMonitorArea() const = 0;
    // UI: the selection composed with its annotation items; empty when there is no desktop image.
    virtual uilib::BitmapHandle ComposeSelection() = 0;
    // UI: back to selecting, the region kept fixed and the annotations dropped.
    virtual void ResetSelection(bool keepFixed) = 0;
    // UI: the whole desktop dimmed and no frame shown, while the engine runs.
    virtual void DimWholeScreen() = 0;
    // UI: stores `selection` as the selection again without moving the mask, which keeps
    // showing the whole desktop dimmed behind the job's picture.
    virtual void StoreSelection(const RECT& selection) = 0;
    // UI: the image table in which the job registers its picture.
    virtual CPaintManagerUI& ImageTable() = 0;
    // UI: ends the session; the job calls it when no result window can show its results.
    virtual void EndSession() = 0;
};

// What one job hands to the result window: the engine's blocks (block n is element n - 1) and
// its result (the number of blocks, or a negative PubData::TextsightResult).
struct tagRecognitionOutcome {
    std::vector<tagScShape> blocks;
    int engineResult = 0;
};

// Makes the result window hidden, owned by the host's window, which gives it the selection to save
// and the job's picture; nullptr when its skin cannot be loaded (sessions then end after
// recognition without showing results).
IResultWindow* CreateResultWindow(IRecognitionHost& host);

class CRecognitionJob {
  public:
    explicit CRecognitionJob(IRecognitionHost& host) : host_(host) {}
    ~CRecognitionJob();
    CRecognitionJob(const CRecognitionJob&) = delete;
    CRecognitionJob& operator=(const CRecognitionJob&) = delete;

    // Makes the loading window and the result window, both hidden, owned by the host's window.
    void CreateWindows();
    // Destroys both windows and forgets the last outcome.
    void DestroyWindows();

    // Starts a job on a new thread unless one runs.
    void Start();

    // The result window shows a job's results (the hot key then starts a second process).
    bool ResultsShown() const;
    // Hides the result window for the next session.
    void HideResults();

  private:
    static DWORD WINAPI ThreadProc(LPVOID job);
    // The job's steps on its worker.
    void Run();
    void ShowLoadingWindow();
    void DrawBlockFrames();
    // UI thread.
    void RegisterPicture();
    void HandOverResults();

    IRecognitionHost& host_;
    std::atomic<bool> running_{false};
    IResultWindow* resultWindow_ = nullptr;
    CLoadGif* loadingWindow_ = nullptr;
    // The composed selection; the image table owns it once registered.
    HBITMAP picture_ = nullptr;
    CDuiString pictureName_;
    int pictureCounter_ = 0;
    // Taken with the selection when the job starts, before the screen is dimmed.
    std::optional<RECT> monitorArea_;
    tagRecognitionOutcome outcome_;
};
