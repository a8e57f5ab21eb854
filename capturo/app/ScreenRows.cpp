// The desktop read in one piece or in bands of rows.
#include "capturo/app/ScreenRows.h"

#include <algorithm>

namespace {

constexpr int kWineBandRows = 64;

} // namespace

int CaptureBandRows(bool wine) {
    return wine ? kWineBandRows : 0;
}

void CopyScreenRows(HDC target, HDC screen, POINT origin, int width, int height, int bandRows) {
    if (bandRows <= 0) bandRows = height;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        BitBlt(target, 0, top, width, rows, screen, origin.x, origin.y + top, SRCCOPY | CAPTUREBLT);
    }
}
