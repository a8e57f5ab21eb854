// The result window's size, place and picture view for selections of several sizes, on the one
// screen's full-screen area and on the work areas of a three-monitor desktop.
#include <doctest.h>

#include "capturo/ocr/ResultPlacement.h"

TEST_CASE("the result window fits the picture plus its panel and title, centred, 80 pixels inside the area") {
    // Window size is the selection plus 200 for the panel and 30 for the title, capped at the area
    // less 80 in each direction, and it is centred with integer division. For 10 x 10 on 1920 x
    // 1050: 210 x 40 at ((1920-210)/2, (1050-40)/2) = 855, 505. For 101 x 7: (1920-301)/2 = 809.5
    // truncates to 809.
    const RECT full{0, 0, 1920, 1050};
    // Primary 1280 x 800 at 0,0; 1024 x 768 to its left; 800 x 600 above it.
    const RECT left{-1024, 0, 0, 768};
    const RECT upper{0, -600, 800, 0};
    struct {
        const char* name;
        int w, h;
        RECT area;
        int x, y, width, height;
    } cases[] = {
        {"10 x 10 selection", 10, 10, full, 855, 505, 210, 40},
        {"full-screen selection", 1920, 1080, full, 40, 40, 1840, 970},
        {"odd remainders truncate", 101, 7, full, 809, 506, 301, 37},
        {"wide and flat: only the width is cut", 3000, 20, full, 40, 500, 1840, 50},
        {"narrow and tall: only the height is cut", 20, 2000, full, 850, 40, 220, 970},
        {"empty selection", 0, 0, full, 860, 510, 200, 30},
        {"small selection on the left monitor (negative x)", 10, 10, left, -617, 364, 210, 40},
        {"whole left monitor", 1024, 768, left, -984, 40, 944, 688},
        {"small selection on the upper monitor (negative y)", 10, 10, upper, 295, -320, 210, 40},
        {"whole upper monitor", 800, 600, upper, 40, -560, 720, 520},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        const tagResultPlacement p = PlaceResultWindow(c.w, c.h, c.area);
        CHECK(p.x == c.x);
        CHECK(p.y == c.y);
        CHECK(p.width == c.width);
        CHECK(p.height == c.height);
        // The picture view always starts at 0,0 and takes the window's size less the panel width
        // and the title height.
        CHECK(p.pictureView.left == 0);
        CHECK(p.pictureView.top == 0);
        CHECK(p.pictureView.right == c.width - 200);
        CHECK(p.pictureView.bottom == c.height - 30);
    }
}

TEST_CASE("a window is centred on an area, negative origins included") {
    struct {
        RECT area;
        int w, h, x, y;
    } cases[] = {
        {RECT{0, 0, 1280, 800}, 200, 100, 540, 350},
        {RECT{-1024, 0, 0, 768}, 200, 100, -612, 334},
        {RECT{0, -600, 800, 0}, 201, 101, 299, -351},
    };
    for (const auto& c : cases) {
        // Centring adds the area's left and top to half the spare room. On the left monitor that
        // gives -1024 + (1024-200)/2 = -612; on the upper monitor it gives -600 + (600-101)/2 =
        // -351.
        const POINT p = CentreInArea(c.w, c.h, c.area);
        CHECK(p.x == c.x);
        CHECK(p.y == c.y);
    }
}
