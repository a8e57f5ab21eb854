// The result window joined to the capture window: the selection to save and the job's picture
// come from the recognition job's host.
#include "capturo/ocr/OcrWriting.h"
#include "capturo/ocr/RecognitionJob.h"

IResultWindow* CreateResultWindow(IRecognitionHost& capture) {
    tagResultWindowHost host;
    host.composeSelection = [&capture] { return capture.ComposeSelection(); };
    host.findPicture = [&capture](const wchar_t* name) { return capture.ImageTable().GetImage(name); };
    auto* window = new COcrWriting(capture.Hwnd(), std::move(host));
    // Made visible and hidden again at once, so that it is laid out before its first job.
    if (!window->Create(nullptr, L"", UI_WNDSTYLE_FRAME, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT))
        return nullptr; // a failed creation's final message deleted the object
    window->CenterWindow();
    window->ShowWindow(false, true);
    return window;
}
