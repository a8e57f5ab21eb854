// The recognition job: its thread, its steps in order, and the hand-over to the result window.
#include "capturo/ocr/RecognitionJob.h"

#include <memory>
#include <string>

#include "capturo/annotate/ImageExport.h"
#include "capturo/ocr/BlockFrames.h"
#include "capturo/ocr/LoadGif.h"
#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/RecognitionPicture.h"
#include "capturo/ocr/ResultPlacement.h"
#include "capturo/ocr/ResultWindow.h"
#include "capturo/ocr/UiThreadTask.h"

namespace {

// With HWND_TOPMOST this raises a window above others and shows it, keeping its position and size.
constexpr UINT kTopmostShow = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;

} // namespace

CRecognitionJob::~CRecognitionJob() {
    DestroyWindows();
}

// The result window may be nullptr; if the loading window cannot be created the object stays
// without a handle and ShowLoadingWindow then does nothing.
void CRecognitionJob::CreateWindows() {
    resultWindow_ = CreateResultWindow(host_);
    loadingWindow_ = new CLoadGif();
    if (loadingWindow_->Create(nullptr, L"", UI_WNDSTYLE_DIALOG, WS_EX_WINDOWEDGE))
        loadingWindow_->ShowWindow(false, true);
}

// The pointers are nulled after each release, so a second call does nothing; the result window is
// ended through its own Destroy, and the loading window's handle is destroyed only while it still
// exists.
void CRecognitionJob::DestroyWindows() {
    outcome_.blocks.clear();
    if (resultWindow_) {
        resultWindow_->Destroy();
        resultWindow_ = nullptr;
    }
    if (loadingWindow_) {
        if (::IsWindow(loadingWindow_->GetHWND())) ::DestroyWindow(loadingWindow_->GetHWND());
        delete loadingWindow_;
        loadingWindow_ = nullptr;
    }
}

bool CRecognitionJob::ResultsShown() const {
    return resultWindow_ && resultWindow_->ResultsShown();
}

void CRecognitionJob::HideResults() {
    if (resultWindow_) resultWindow_->HideForNextSession();
}

void CRecognitionJob::Start() {
    // Raised here, not by the worker: a second click before the worker's first step would
    // otherwise start a second job on the same picture.
    if (running_.exchange(true)) return;
    HANDLE thread = ::CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (!thread) {
        // Lowered again so that a later click can try once more.
        running_ = false;
        return;
    }
    ::CloseHandle(thread);
}

DWORD WINAPI CRecognitionJob::ThreadProc(LPVOID job) {
    auto* self = static_cast<CRecognitionJob*>(job);
    self->Run();
    // Lowered only after Run has returned, so Start refuses a new job until the results have been
    // handed over.
    self->running_ = false;
    return 0;
}

void CRecognitionJob::Run() {
    const HWND window = host_.Hwnd();
    ::EnableWindow(window, FALSE);
    RECT remembered{};
    // The previous picture stays in the image table, which releases it when its name goes.
    RunOnWindowThread(window, [this, &remembered] {
        remembered = host_.GetSelectionRect();
        monitorArea_ = host_.SelectionMonitorArea();
        picture_ = host_.ComposeSelection().Release();
    });
    // The file write runs on the worker, keeping the UI thread free.
    std::wstring imagePath = WriteRecognitionImage(picture_);
    RunOnWindowThread(window, [this] { host_.ResetSelection(true); });
    // Cleared before the engine fills the list, so no block of an earlier job remains.
    outcome_.blocks.clear();
    RunOnWindowThread(window, [this] { host_.DimWholeScreen(); });
    ShowLoadingWindow();

    auto engine = std::make_unique<PubData::CPubData>();
    // Whatever the list holds is the outcome; the result tells why it may be empty.
    outcome_.engineResult = engine->GetText_JK(imagePath, outcome_.blocks);

    // The selection comes back before the picture is registered and handed over, since both take
    // its size from GetSelectionRect.
    RunOnWindowThread(window, [this, remembered] { host_.StoreSelection(remembered); });
    DrawBlockFrames();
    RunOnWindowThread(window, [this] { RegisterPicture(); });
    ::EnableWindow(window, TRUE);
    // The loading and capture windows are hidden before the result window appears.
    if (loadingWindow_) ::ShowWindow(loadingWindow_->GetHWND(), SW_HIDE);
    ::ShowWindow(window, SW_HIDE);

    if (resultWindow_) {
        // The rows are built on the UI thread first; the layout message is sent after showing, so
        // the rows are laid out in a visible window before it is made topmost.
        RunOnWindowThread(window, [this] { HandOverResults(); });
        HWND shown = resultWindow_->Hwnd();
        ::ShowWindow(shown, SW_SHOWNORMAL);
        ::SendMessageW(shown, kMsgRowsLayout, 0, 0);
        ::SetWindowPos(shown, HWND_TOPMOST, 0, 0, 0, 0, kTopmostShow);
    } else {
        // Nothing can show the results or close them: end the session rather than leave an
        // invisible process behind.
        RunOnWindowThread(window, [this] { host_.EndSession(); });
    }
}

void CRecognitionJob::ShowLoadingWindow() {
    if (!loadingWindow_ || !loadingWindow_->GetHWND()) return;
    // Centred on the selection's monitor: a 200 x 100 window in a work area (1920, 0, 3840, 1040)
    // would go to (2780, 470) if CentreInArea centres plainly; with no area the window centres
    // itself.
    if (monitorArea_) {
        RECT r{};
        ::GetWindowRect(loadingWindow_->GetHWND(), &r);
        const POINT corner = CentreInArea(r.right - r.left, r.bottom - r.top, *monitorArea_);
        ::SetWindowPos(loadingWindow_->GetHWND(), nullptr, corner.x, corner.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        loadingWindow_->CenterWindow();
    }
    ::SetWindowPos(loadingWindow_->GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, kTopmostShow);
}

void CRecognitionJob::DrawBlockFrames() {
    // The boxes follow the blocks' order; the frames are drawn into the picture before it is
    // registered.
    std::vector<RECT> boxes;
    boxes.reserve(outcome_.blocks.size());
    for (const tagScShape& block : outcome_.blocks)
        boxes.push_back(RECT{block.left, block.top, block.right, block.bottom});
    uilib::WindowDC windowDc(host_.Hwnd());
    DrawBlockFramesInto(picture_, windowDc.Get(), boxes);
}

void CRecognitionJob::RegisterPicture() {
    const RECT selection = host_.GetSelectionRect();
    // Registered at the selection's width and height.
    ReplaceRecognitionPicture(host_.ImageTable(), pictureName_, pictureCounter_, picture_,
                              selection.right - selection.left, selection.bottom - selection.top);
}

void CRecognitionJob::HandOverResults() {
    const RECT selection = host_.GetSelectionRect();
    const int width = selection.right - selection.left;
    const int height = selection.bottom - selection.top;
    // The full-screen client size stands in for a monitor area when there is none.
    const RECT fullScreen{0, 0, ::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN)};
    const tagResultPlacement place = PlaceResultWindow(width, height, monitorArea_.value_or(fullScreen));
    // The picture view and natural rect are set before the move; the engine result and blocks come
    // before the rows, and results are marked shown last.
    resultWindow_->PlacePictureView(place.width, place.height, pictureName_);
    resultWindow_->SetNaturalPictureRect(RECT{0, 0, width, height});
    ::MoveWindow(resultWindow_->Hwnd(), place.x, place.y, place.width, place.height, TRUE);
    resultWindow_->SetEngineResult(outcome_.engineResult);
    resultWindow_->SetBlocks(outcome_.blocks);
    resultWindow_->BuildResultRows(outcome_.blocks);
    resultWindow_->ShowListAndPicture();
    resultWindow_->SetResultsShown(true);
}
