// The result windows' geometry: the picture's fit, the rows' heights and offsets, the scaled
// hit test, the badge's anchor and image, and where the floating text window goes.
// Pure functions over plain rectangles; the windows call them on the UI thread.
#pragma once

#include <windows.h>

#include <vector>

// Where the picture view goes inside the picture area, and at what zoom.
struct tagPictureFit {
    double zoom = 1.0;
    RECT view{}; // relative to the picture area
};

// The side panel is 200 pixels wide and the title bar 30 high.
inline constexpr int kSidePanelWidth = 200;
inline constexpr int kTitleBarHeight = 30;

// Scales the natural picture size `width` × `height` to fit a window of `windowWidth` ×
// `windowHeight`, keeping its aspect ratio and never enlarging it, centred in the free area.
tagPictureFit FitPictureInWindow(int width, int height, int windowWidth, int windowHeight);

// Rounds a non-negative scaled value the way the view does (add 0.5, truncate).
int RoundScaled(double value);

// A block's box in view pixels at `zoom`.
RECT ScaleBox(const RECT& box, double zoom);

// The 1-based numbers of the blocks whose scaled box holds `p` (left and top inclusive, right and
// bottom exclusive), in list order.
std::vector<int> BlocksUnderPoint(const std::vector<RECT>& boxes, double zoom, POINT p);

// 24 pixels a line plus 6.
int RowHeightForLines(int lineCount);

// The offsets of rows of `heights`, each the sum of the heights above it; the last element is
// the sum of them all.
std::vector<int> RowOffsets(const std::vector<int>& heights);

// The provisional height of a freshly built row whose text ends at `endY` (its end position's
// vertical coordinate); 30 for anything shorter than 200.
int ProvisionalRowHeight(int endY);

// The badge's anchor for a block whose scaled top-left is `badge`, relative to the control's
// `origin`: 20 pixels above the block, or 10 below the control's top for blocks near it.
POINT BadgeAnchor(POINT origin, POINT badge);

// "redorder1.png", "redorder2.png" or "redorder3.png" by the number's length.
const wchar_t* BadgeImageForLength(size_t length);

// The floating text window's rectangle relative to the result window, for a block whose bottom
// is at `y` under the cursor's `x`, showing a field of `width` × `height`; moved up so that it
// does not reach past the result window's height.
RECT FloatingTextRect(int x, int y, int width, int height, int windowHeight);
