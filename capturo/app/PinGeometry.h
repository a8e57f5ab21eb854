// Pure geometry of a picture pinned to the screen: its zoom and opacity steps, zooming about the
// cursor, and the window that holds the picture with a thin border round it.
#pragma once

#include <windows.h>

// The border round the picture, outside it: the picture keeps the selection's place.
inline constexpr int kPinBorder = 1;
// One wheel notch moves one step; the steps keep 100 % and 200 % exact.
inline constexpr int kPinZoomSteps[] = {10,  25,  33,  50,  67,  75,  100, 125,
                                        150, 200, 300, 400, 500, 600, 800, 1000};
inline constexpr int kPinMinOpacity = 20;
inline constexpr int kPinMaxOpacity = 100;
inline constexpr int kPinOpacityStep = 10;

// The zoom `notches` wheel steps away from `percent` (up when positive), held within the steps.
int NextPinZoom(int percent, int notches);
// The opacity `notches` steps of 10 % away from `percent`, held between 20 % and 100 %.
int NextPinOpacity(int percent, int notches);
// The alpha for an opacity in percent.
BYTE PinAlpha(int percent);
// A length of the picture shown at `percent`, rounded, never below 1 pixel.
int ScaledLength(int length, int percent);
// The picture's top-left after a zoom from `from` to `to` percent that keeps the picture's point
// under the cursor where it is.
POINT ZoomPinOrigin(POINT origin, int from, int to, POINT cursor);
// The window for the picture of size `picture` shown at `percent` with its top-left at `origin`.
RECT PinWindowRect(POINT origin, SIZE picture, int percent);
