// The bare cost of what a capture session's first frame needs: the desktop read, and one full
// paint cycle of a full-screen window (frozen image, mask with a hole, frame, present), on both
// of Capturo's paths: Windows' (one BitBlt, painted through a back buffer) and Wine's (64-row
// bands, painted straight into the window, then a wait that presents the frame).
// Prints the medians in milliseconds:
// "bitblt <ms> paint <ms> regained <ms> bands <ms> direct <ms>" — the first three on the
// Windows path, "regained" a paint of a window that had no area just before. The area is the
// virtual screen, as a session covers it (every monitor; the one screen on a one-monitor desktop).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "capturo/app/ScreenRows.h"

namespace {

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

HBITMAP CaptureDesktop(HDC screen, POINT origin, int w, int h, bool winePath) {
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    CopyScreenRows(memory, screen, origin, w, h, CaptureBandRows(winePath));
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

HBITMAP MakeMask(HDC screen, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP mask = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bits) std::fill_n(static_cast<DWORD*>(bits), static_cast<size_t>(w) * h, 0x4F000000u);
    return mask;
}

// Image, mask round a hole (four parts) and a 4-pixel frame into `back`.
void PaintScene(HDC back, HBITMAP desktop, HBITMAP mask, int w, int h) {
    HDC source = CreateCompatibleDC(back);
    HGDIOBJ old = SelectObject(source, desktop);
    BitBlt(back, 0, 0, w, h, source, 0, 0, SRCCOPY);
    SelectObject(source, mask);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const RECT hole{w / 4, h / 4, w * 3 / 4, h * 3 / 4};
    const RECT parts[] = {{0, 0, w, hole.top},
                          {0, hole.bottom, w, h},
                          {0, hole.top, hole.left, hole.bottom},
                          {hole.right, hole.top, w, hole.bottom}};
    for (const RECT& p : parts)
        AlphaBlend(back, p.left, p.top, p.right - p.left, p.bottom - p.top, source, p.left, p.top,
                   p.right - p.left, p.bottom - p.top, blend);
    SelectObject(source, old);
    DeleteDC(source);
    HBRUSH frame = CreateSolidBrush(RGB(0, 0xAE, 0xFF));
    FrameRect(back, &hole, frame);
    DeleteObject(frame);
}

// The Windows path: the scene into the back buffer, then the back buffer to the window.
void PaintCycle(HWND window, HDC back, HBITMAP desktop, HBITMAP mask, int w, int h) {
    PaintScene(back, desktop, mask, w, h);
    HDC windowDC = GetDC(window);
    BitBlt(windowDC, 0, 0, w, h, back, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDC);
    GdiFlush();
}

// The Wine path: the scene straight into the window, and a wait that presents it.
void DirectPaintCycle(HWND window, HBITMAP desktop, HBITMAP mask, int w, int h) {
    HDC windowDC = GetDC(window);
    PaintScene(windowDC, desktop, mask, w, h);
    ReleaseDC(window, windowDC);
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

} // namespace

int wmain() {
    const POINT origin{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CaptureProbe";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"CaptureProbe", L"", WS_POPUP | WS_VISIBLE, origin.x,
                                  origin.y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
    HDC screen = GetDC(nullptr);
    HDC back = CreateCompatibleDC(screen);
    HBITMAP backBitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ oldBack = SelectObject(back, backBitmap);
    HBITMAP mask = MakeMask(screen, w, h);
    std::vector<double> blits, paints;
    for (int run = 0; run < 7; ++run) {
        const double t0 = NowMs();
        HBITMAP desktop = CaptureDesktop(screen, origin, w, h, false);
        GdiFlush();
        const double t1 = NowMs();
        PaintCycle(window, back, desktop, mask, w, h);
        const double t2 = NowMs();
        blits.push_back(t1 - t0);
        paints.push_back(t2 - t1);
        DeleteObject(desktop);
    }
    std::vector<double> bands, directs;
    for (int run = 0; run < 7; ++run) {
        const double t0 = NowMs();
        HBITMAP desktop = CaptureDesktop(screen, origin, w, h, true);
        GdiFlush();
        const double t1 = NowMs();
        DirectPaintCycle(window, desktop, mask, w, h);
        const double t2 = NowMs();
        bands.push_back(t1 - t0);
        directs.push_back(t2 - t1);
        DeleteObject(desktop);
    }
    // The same paint cycle on a window that had no area just before (a resident instance's
    // window waits at 0 x 0): the window system has to give it a surface again first.
    std::vector<double> regained;
    for (int run = 0; run < 7; ++run) {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        GdiFlush();
        HBITMAP desktop = CaptureDesktop(screen, origin, w, h, false);
        const double t1 = NowMs();
        SetWindowPos(window, nullptr, origin.x, origin.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        PaintCycle(window, back, desktop, mask, w, h);
        regained.push_back(NowMs() - t1);
        DeleteObject(desktop);
    }
    std::printf("bitblt %.1f paint %.1f regained %.1f bands %.1f direct %.1f\n", Median(blits),
                Median(paints), Median(regained), Median(bands), Median(directs));
    SelectObject(back, oldBack);
    DeleteObject(backBitmap);
    DeleteObject(mask);
    DeleteDC(back);
    ReleaseDC(nullptr, screen);
    DestroyWindow(window);
    return 0;
}
