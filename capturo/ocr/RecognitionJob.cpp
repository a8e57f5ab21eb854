// The recognition job: a "datatext" click starts it on a worker thread. The engine call is its
// only long step. Every step that uses objects of the UI library (composing the selection, the
// reset, the mask, the stored insets, the image table, the result window's controls) is sent to
// the UI thread and awaited, so the steps keep their order; plain window calls run on the worker.
#include "capturo/ocr/RecognitionJob.h"

#include <memory>
#include <string>
#include <vector>

#include "capturo/annotate/ImageExport.h"
#include "capturo/app/ScrCaptureWnd.h"
#include "capturo/ocr/BlockFrames.h"
#include "capturo/ocr/LoadGif.h"
#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/RecognitionPicture.h"
#include "capturo/ocr/ResultPlacement.h"
#include "capturo/ocr/UiThreadTask.h"

namespace {

constexpr UINT kTopmostShow = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;

} // namespace

DWORD WINAPI RecognitionThreadProc(LPVOID captureWindow) {
    auto* window = static_cast<CScrCaptureWnd*>(captureWindow);
    window->recognitionRunning = true;
    const DWORD result = window->RunRecognitionJob();
    window->recognitionRunning = false;
    return result;
}

void CScrCaptureWnd::StartRecognition() {
    if (recognitionRunning) return;
    // Raised here as well as by the worker: a second click before the worker's first step
    // would otherwise start a second job on the same picture.
    recognitionRunning = true;
    HANDLE thread = ::CreateThread(nullptr, 0, RecognitionThreadProc, this, 0, nullptr);
    if (!thread) {
        recognitionRunning = false;
        return;
    }
    ::CloseHandle(thread);
}

DWORD CScrCaptureWnd::RunRecognitionJob() {
    HWND self = m_hWnd;
    ::EnableWindow(self, FALSE);
    const SelectionInsets remembered = insets;
    // The previous picture stays in the image table, which releases it when its name goes.
    RunOnWindowThread(self, [this] { recognitionPicture = ComposeSelection().Release(); });
    std::wstring imagePath = WriteRecognitionImage(recognitionPicture);
    RunOnWindowThread(self, [this] { ResetSelection(true); });
    results.clear();
    const SelectionInsets wholeScreenDimmed{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                                            0, 0};
    RunOnWindowThread(self, [this, wholeScreenDimmed] {
        SetSelectionInsets(wholeScreenDimmed);
        // Moved to the screen's corner, the frame's handles would still show there.
        selectionFrame->SetVisible(false);
    });
    ShowLoadingWindow();

    auto engine = std::make_unique<PubData::CPubData>();
    const int engineResult = engine->GetText_JK(imagePath, results);

    // Only the stored values: the mask keeps showing the whole desktop dimmed.
    RunOnWindowThread(self, [this, remembered] { insets = remembered; });
    DrawBlockFrames();
    RunOnWindowThread(self, [this] { RegisterRecognitionPicture(); });
    ::EnableWindow(self, TRUE);
    if (loadingWindow) ::ShowWindow(loadingWindow->GetHWND(), SW_HIDE);
    ::ShowWindow(self, SW_HIDE);

    if (resultWindow) {
        RunOnWindowThread(self, [this, engineResult] {
            resultWindow->SetEngineResult(engineResult);
            ShowResults();
        });
        HWND shown = resultWindow->Hwnd();
        ::ShowWindow(shown, SW_SHOWNORMAL);
        ::SendMessageW(shown, kMsgRowsLayout, 0, 0);
        ::SetWindowPos(shown, HWND_TOPMOST, 0, 0, 0, 0, kTopmostShow);
    } else {
        // Nothing can show the results or close them: end the session rather than leave an
        // invisible process behind.
        RunOnWindowThread(self, [this] { EndSession(); });
    }
    return 0;
}

void CScrCaptureWnd::ShowLoadingWindow() {
    if (!loadingWindow || !loadingWindow->GetHWND()) return;
    loadingWindow->CenterWindow();
    ::SetWindowPos(loadingWindow->GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, kTopmostShow);
}

void CScrCaptureWnd::DrawBlockFrames() {
    std::vector<RECT> boxes;
    boxes.reserve(results.size());
    for (const tagScShape& block : results)
        boxes.push_back(RECT{block.left, block.top, block.right, block.bottom});
    uilib::WindowDC windowDc(m_hWnd);
    DrawBlockFramesInto(recognitionPicture, windowDc.Get(), boxes);
}

void CScrCaptureWnd::RegisterRecognitionPicture() {
    const RECT selection = GetSelectionRect();
    ReplaceRecognitionPicture(m_pm, pictureName, pictureCounter, recognitionPicture,
                              selection.right - selection.left, selection.bottom - selection.top);
}

void CScrCaptureWnd::ShowResults() {
    const RECT selection = GetSelectionRect();
    const int width = selection.right - selection.left;
    const int height = selection.bottom - selection.top;
    const tagResultPlacement place = PlaceResultWindow(width, height, ::GetSystemMetrics(SM_CXFULLSCREEN),
                                                       ::GetSystemMetrics(SM_CYFULLSCREEN));
    resultWindow->PlacePictureView(place.width, place.height, pictureName);
    resultWindow->SetNaturalPictureRect(RECT{0, 0, width, height});
    ::MoveWindow(resultWindow->Hwnd(), place.x, place.y, place.width, place.height, TRUE);
    resultWindow->SetBlocks(results);
    resultWindow->BuildResultRows(results);
    resultWindow->ShowListAndPicture();
    resultWindow->SetResultsShown(true);
}
