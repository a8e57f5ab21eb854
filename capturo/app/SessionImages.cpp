// The session's desktop image and mask: capture, registration under fresh names, display.
#include "capturo/app/SessionImages.h"

#include <cwchar>

#include "capturo/app/DesktopCapture.h"
#include "capturo/app/SessionTrace.h"

bool CSessionImages::BindControls(CPaintManagerUI& manager) {
    desktopControl_ = manager.FindControl(L"desktopimage");
    maskControl_ = manager.FindControl(L"desktopmask");
    return desktopControl_ && maskControl_;
}

void CSessionImages::Register(CPaintManagerUI& table, HWND window, const RECT& screen,
                              const wchar_t* lastMask) {
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    // A failed capture registers no desktop image, and Desktop() then returns nullptr.
    uilib::BitmapHandle desktop = CaptureDesktopBitmap(screen);
    TraceStep("captured");
    // Release hands the bitmap to the image table.
    if (desktop) table.AddImage(desktopName_, desktop.Release(), width, height, false, false);
    const TImageInfo* kept = lastMask ? table.GetImage(lastMask) : nullptr;
    // The old mask is reused only at the same size; otherwise it is removed and a fresh mask is
    // created.
    if (kept && kept->nX == width && kept->nY == height) {
        table.RenameImage(lastMask, maskName_);
    } else {
        if (lastMask) table.RemoveImage(lastMask, false);
        uilib::BitmapHandle mask = CreateMaskBitmap(window, width, height);
        if (mask) table.AddImage(maskName_, mask.Release(), width, height, true, false);
    }
    TraceStep("mask");
    desktopControl_->SetBkImage(desktopName_);
    maskControl_->SetBkImage(maskName_);
}

CDuiString CSessionImages::NextSession(CPaintManagerUI& table) {
    // Registered as not shared, so removed from the window's own table.
    table.RemoveImage(desktopName_, false);
    // The old name is copied before it is overwritten, because Register needs it to rename or
    // remove the last mask.
    const CDuiString lastMask = maskName_;
    // The counter rises once per session, so the first call gives "desktopimage1" and
    // "desktopimagemask1".
    ++hotKeyCaptureCounter_;
    wchar_t name[64];
    std::swprintf(name, 64, L"desktopimage%d", hotKeyCaptureCounter_);
    desktopName_ = name;
    std::swprintf(name, 64, L"desktopimagemask%d", hotKeyCaptureCounter_);
    maskName_ = name;
    return lastMask;
}

HBITMAP CSessionImages::Desktop(CPaintManagerUI& table) const {
    const TImageInfo* desktop = table.GetImage(desktopName_);
    return desktop ? desktop->hBitmap : nullptr;
}
