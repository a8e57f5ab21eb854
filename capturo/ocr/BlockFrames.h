// The frames round recognised blocks in the recognition picture: four one-pixel lines that stop
// two pixels short of each corner, and one pixel on each corner's diagonal closing the gap.
// Any thread; the picture must not be selected into another device context meanwhile.
#pragma once

#include <windows.h>

#include <vector>

namespace Gdiplus {
class Graphics;
}

// ARGB of the lines (red 255, green 127, blue 125) and GDI colour of the corner pixels
// (red 255, green 127, blue 124).
inline constexpr unsigned long kBlockFrameLineArgb = 0xFFFF7F7D;
inline constexpr COLORREF kBlockFrameCornerColor = 0x007C7FFF;

// The four sides of `box` (left, top, right, bottom), each with a new 1.0-wide pen. Returns true.
bool DrawBlockFrame(Gdiplus::Graphics& graphics, const RECT& box);

// One frame per box, in order, each followed by its four corner pixels, into `picture` through a
// memory device context compatible with `compatibleWith` (nullptr: the screen).
void DrawBlockFramesInto(HBITMAP picture, HDC compatibleWith, const std::vector<RECT>& boxes);
