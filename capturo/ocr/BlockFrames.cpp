// Block frames: GDI+ lines without antialiasing, then the corner pixels through GDI.
#include "capturo/ocr/BlockFrames.h"

#include <gdiplus.h>

#include "uilib/core/Handles.h"

bool DrawBlockFrame(Gdiplus::Graphics& graphics, const RECT& box) {
    const LONG l = box.left, t = box.top, r = box.right, b = box.bottom;
    const LONG sides[4][4] = {
        {l + 2, t, r - 2, t}, // top
        {r, t + 2, r, b - 2}, // right
        {l + 2, b, r - 2, b}, // bottom
        {l, t + 2, l, b - 2}, // left
    };
    for (const LONG* side : sides) {
        Gdiplus::Pen pen(Gdiplus::Color(kBlockFrameLineArgb), 1.0f);
        graphics.DrawLine(&pen, static_cast<INT>(side[0]), static_cast<INT>(side[1]),
                          static_cast<INT>(side[2]), static_cast<INT>(side[3]));
    }
    return true;
}

void DrawBlockFramesInto(HBITMAP picture, HDC compatibleWith, const std::vector<RECT>& boxes) {
    if (!picture) return;
    uilib::MemoryDC dc(compatibleWith);
    if (!dc) return;
    uilib::ScopedSelect select(dc.Get(), picture);
    Gdiplus::Graphics graphics(dc.Get());
    for (const RECT& box : boxes) {
        DrawBlockFrame(graphics, box);
        // The lines must be on the picture before GDI sets pixels beside them.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        for (const POINT& p : {POINT{box.left + 1, box.top + 1}, POINT{box.right - 1, box.top + 1},
                               POINT{box.left + 1, box.bottom - 1}, POINT{box.right - 1, box.bottom - 1}})
            ::SetPixel(dc.Get(), p.x, p.y, kBlockFrameCornerColor);
    }
}
