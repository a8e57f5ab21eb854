// Desktop snapshot and mask bitmaps. Failing GDI calls give an empty handle, which the
// window passes over (the session then shows nothing behind the mask).
#include "capturo/app/DesktopCapture.h"

#include <algorithm>
#include <cwchar>

#include "capturo/app/ScreenRows.h"
#include "uilib/UILib.h"
#include "uilib/core/Platform.h"

namespace {

constexpr DWORD kMaskColour = 0x4F000000;

} // namespace

namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(areas)->push_back(info.rcWork);
    return TRUE;
}

} // namespace

tagScreenLayout ReadScreenLayout() {
    tagScreenLayout layout;
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        layout.screen =
            RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&layout.monitorAreas));
    }
    // One monitor, or the monitors could not be read: the desktop window alone.
    if (layout.monitorAreas.size() <= 1) {
        GetWindowRect(GetDesktopWindow(), &layout.screen);
        layout.monitorAreas.assign(1, layout.screen);
    }
    return layout;
}

// The DC of the whole screen (GetDC of no window) has screen coordinates over the virtual
// screen, negative ones included.
uilib::BitmapHandle CaptureDesktopBitmap(const RECT& screen) {
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    uilib::WindowDC screenDC(nullptr);
    if (!screenDC) return {};
    uilib::MemoryDC memory(screenDC.Get());
    uilib::BitmapHandle bitmap(CreateCompatibleBitmap(screenDC.Get(), width, height));
    if (!memory || !bitmap) return {};
    uilib::ScopedSelect select(memory.Get(), bitmap.Get());
    CopyScreenRows(memory.Get(), screenDC.Get(), POINT{screen.left, screen.top}, width, height,
                   CaptureBandRows(uilib::IsWine()));
    return bitmap;
}

// Written pixel by pixel into a 32-bit DIB: GDI fills of a device bitmap do not keep the
// alpha byte under Wine, and the mask is nothing but its alpha.
uilib::BitmapHandle CreateMaskBitmap(HWND window, int width, int height) {
    uilib::WindowDC windowDC(window);
    BYTE* bits = nullptr;
    uilib::BitmapHandle bitmap(CRenderEngine::CreateARGB32Bitmap(windowDC.Get(), width, height, &bits));
    if (!bitmap || !bits) return {};
    std::fill_n(reinterpret_cast<DWORD*>(bits), static_cast<size_t>(width) * height, kMaskColour);
    return bitmap;
}

std::wstring MaskAttributeText(const wchar_t* maskImageName, const tagSelectionInsets& in) {
    wchar_t text[260] = {};
    std::swprintf(text, 260, L"file='%ls' scale9='%d,%d,%d,%d' hole='true'", maskImageName, in.left, in.top,
                  in.right, in.bottom);
    return text;
}
