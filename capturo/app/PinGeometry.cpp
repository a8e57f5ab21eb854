// Pure geometry of a pinned picture (no window, no GDI).
#include "capturo/app/PinGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Going up takes the first step above `percent` and going down takes the last step below it, so an
// off-step 90 goes to 100 or 75; at the ends, 1000 and 10 stay put.
int NextPinZoom(int percent, int notches) {
    for (; notches > 0; --notches) {
        const int* next = std::upper_bound(std::begin(kPinZoomSteps), std::end(kPinZoomSteps), percent);
        percent = next == std::end(kPinZoomSteps) ? kPinZoomSteps[std::size(kPinZoomSteps) - 1] : *next;
    }
    for (; notches < 0; ++notches) {
        const int* next = std::lower_bound(std::begin(kPinZoomSteps), std::end(kPinZoomSteps), percent);
        percent = next == std::begin(kPinZoomSteps) ? kPinZoomSteps[0] : *(next - 1);
    }
    return percent;
}

int NextPinOpacity(int percent, int notches) {
    return std::clamp(percent + notches * kPinOpacityStep, kPinMinOpacity, kPinMaxOpacity);
}

BYTE PinAlpha(int percent) {
    // Rounds to nearest: 50 % gives (12750 + 50) / 100 = 128.
    return static_cast<BYTE>((std::clamp(percent, 0, 100) * 255 + 50) / 100);
}

int ScaledLength(int length, int percent) {
    // The product is computed in long long so that large lengths don't overflow; 333 at 33 % gives
    // (10989 + 50) / 100 = 110.
    return std::max(1, static_cast<int>((static_cast<long long>(length) * percent + 50) / 100));
}

POINT ZoomPinOrigin(POINT origin, int from, int to, POINT cursor) {
    // The picture's point under the cursor, in picture pixels, lands there again at the new zoom.
    const auto axis = [&](LONG o, LONG c) {
        // Origin 100, cursor 200, zoom from 100 to 200: picture offset 100 becomes 200, so the new
        // origin is 0.
        const double picture = static_cast<double>(c - o) * 100.0 / from;
        return static_cast<LONG>(c - std::lround(picture * to / 100.0));
    };
    return POINT{axis(origin.x, cursor.x), axis(origin.y, cursor.y)};
}

RECT PinWindowRect(POINT origin, SIZE picture, int percent) {
    // The border is added outside the scaled picture, so the window is 2 × kPinBorder larger than
    // the picture in each dimension.
    return RECT{origin.x - kPinBorder, origin.y - kPinBorder,
                origin.x + ScaledLength(picture.cx, percent) + kPinBorder,
                origin.y + ScaledLength(picture.cy, percent) + kPinBorder};
}
