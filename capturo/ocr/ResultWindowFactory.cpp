// The result window joined to the capture window: the selection to save and the job's picture
// come from CScrCaptureWnd.
#include "capturo/app/ScrCaptureWnd.h"
#include "capturo/annotate/Rendering.h"
#include "capturo/ocr/OcrWriting.h"

IResultWindow* CreateResultWindow(HWND captureWindow) {
    tagResultWindowHost host;
    host.composeSelection = []() -> uilib::BitmapHandle {
        CScrCaptureWnd* capture = CScrCaptureWnd::GetInstance();
        const TImageInfo* desktop = capture->GetPaintManager().GetImage(capture->desktopImageName);
        if (!desktop) return {};
        return ComposeSelectionBitmap(desktop->hBitmap, capture->Annotation().PaintScene(), capture->GetSelectionRect());
    };
    host.findPicture = [](const wchar_t* name) {
        return CScrCaptureWnd::GetInstance()->GetPaintManager().GetImage(name);
    };
    auto* window = new COcrWriting(captureWindow, std::move(host));
    // 0x10CF0000: WS_VISIBLE | WS_OVERLAPPEDWINDOW; hidden again at once.
    if (!window->Create(nullptr, L"", 0x10CF0000, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT))
        return nullptr;  // a failed creation's final message deleted the object
    window->CenterWindow();
    window->ShowWindow(false, true);
    return window;
}
