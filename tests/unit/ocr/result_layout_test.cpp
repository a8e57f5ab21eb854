// Tables of cases for the picture's fit, the rows' offsets, the scaled hit test, the badge and
// the floating text window's place.
#include <doctest.h>

#include <string>

#include "capturo/ocr/ResultLayout.h"

namespace {

// Compares the four fields one by one.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_CASE("the picture fits the free area, centred, never enlarged") {
    struct Case {
        int w, h, windowW, windowH;
        double zoom;
        RECT view;
    };
    // The free area is the window less 200 by 30, e.g. 560 by 610 for 760 by 640. For 1000 by 500
    // the zoom is min(560/1000, 610/500) = 0.56, so the picture is 560 by 280, and (610-280)/2 =
    // 165 centres it. For 300 by 200 in 328 by 398 the zoom is capped at 1, giving offsets 14 and
    // 99.
    const Case cases[] = {
        {1000, 500, 760, 640, 0.56, {0, 165, 560, 445}},
        {300, 200, 528, 428, 1.0, {14, 99, 314, 299}},
        {2000, 1500, 760, 640, 0.28, {0, 95, 560, 515}},
        {560, 610, 760, 640, 1.0, {0, 0, 560, 610}},    // exactly the free area
        {400, 1220, 760, 640, 0.5, {180, 0, 380, 610}}, // only too high
        {1120, 1220, 760, 640, 0.5, {0, 0, 560, 610}},  // both sides at the same zoom
        {10, 10, 210, 40, 1.0, {0, 0, 10, 10}},         // the smallest window a job asks for
    };
    for (const Case& c : cases) {
        CAPTURE(c.w);
        CAPTURE(c.h);
        const tagPictureFit fit = FitPictureInWindow(c.w, c.h, c.windowW, c.windowH);
        CHECK(fit.zoom == doctest::Approx(c.zoom));
        CHECK(Same(fit.view, c.view));
    }
}

TEST_CASE("rows are 24 pixels a line plus 6 and lie one under the other") {
    CHECK(RowHeightForLines(1) == 30);
    CHECK(RowHeightForLines(2) == 54);
    CHECK(RowHeightForLines(3) == 78);
    // The offsets are running sums from 0 with the total last, one more entry than rows: 0, 0+30,
    // 30+78, 108+54. No rows gives {0}.
    const std::vector<int> offsets =
        RowOffsets({RowHeightForLines(1), RowHeightForLines(3), RowHeightForLines(2)});
    CHECK(offsets == std::vector<int>{0, 30, 108, 162});
    CHECK(RowOffsets({}) == std::vector<int>{0});
}

TEST_CASE("a freshly built row is 30 high until its text reaches 200 pixels down") {
    struct Case {
        int endY, height;
    };
    // Each full 200 pixels of endY adds 23 to a base of 30, so 200 gives 53 and 400 gives 76. A
    // negative endY counts like 0.
    const Case cases[] = {{0, 30}, {199, 30}, {200, 53}, {399, 53}, {400, 76}, {-5, 30}};
    for (const Case& c : cases) {
        CAPTURE(c.endY);
        CHECK(ProvisionalRowHeight(c.endY) == c.height);
    }
}

TEST_CASE("boxes are hit-tested at the view's zoom, right and bottom edges outside") {
    const std::vector<RECT> boxes = {{100, 40, 300, 80}, {0, 0, 10, 10}, {120, 30, 200, 60}};
    struct Case {
        double zoom;
        POINT p;
        std::vector<int> hits;
    };
    // At zoom 0.5, box 1 is 50, 20, 150, 40. (150, 30) lies on its right edge and misses, while
    // (149, 39) hits. Box 2 becomes 0, 0, 5, 5, so (5, 5) misses.
    const Case cases[] = {
        {0.5, {150, 30}, {}}, // the box is 50, 20, 150, 40 at this zoom
        {0.5, {149, 39}, {1}}, {0.5, {50, 20}, {1}},     {0.5, {4, 4}, {2}},
        {0.5, {5, 5}, {}},     {1.0, {150, 50}, {1, 3}}, // overlapping boxes: both, in order
        {1.0, {300, 50}, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.p.x);
        CAPTURE(c.p.y);
        CHECK(BlocksUnderPoint(boxes, c.zoom, c.p) == c.hits);
    }
    CHECK(Same(ScaleBox({100, 40, 300, 80}, 0.5), RECT{50, 20, 150, 40}));
    // 1.5, 2.5, 3.5 and 4.5 round up to 2, 3, 4 and 5.
    CHECK(Same(ScaleBox({3, 5, 7, 9}, 0.5), RECT{2, 3, 4, 5})); // halves round up
}

TEST_CASE("the badge sits 20 pixels above its block, or 10 below the control's top") {
    struct Case {
        POINT badge;
        POINT anchor;
    };
    // With the control at (10, 20), x is the badge's x plus 10. y keeps the badge's y when it is
    // at least 20, else it becomes 20 + 10 = 30, as for 19.
    const Case cases[] = {
        {{100, 50}, {110, 50}},
        {{0, 5}, {10, 30}}, // scaled top 5: the control's top + 10
        {{7, 19}, {17, 30}},
        {{7, 20}, {17, 20}},
    };
    for (const Case& c : cases) {
        const POINT a = BadgeAnchor(POINT{10, 20}, c.badge);
        CHECK(a.x == c.anchor.x);
        CHECK(a.y == c.anchor.y);
    }
}

TEST_CASE("the badge image follows the number's length") {
    struct Case {
        int number;
        const wchar_t* image;
    };
    // One digit gives image 1, two give image 2, and three or more give image 3.
    const Case cases[] = {
        {7, L"redorder1.png"}, {12, L"redorder2.png"}, {100, L"redorder3.png"}, {2000, L"redorder3.png"}};
    for (const Case& c : cases)
        CHECK(std::wstring(BadgeImageForLength(std::to_wstring(c.number).size())) == c.image);
}

TEST_CASE("the floating text window opens under the block and moves up at the window's bottom") {
    struct Case {
        int x, y, w, h, windowH;
        RECT want;
    };
    // The rect is x-5, y-5, x+w+5, y+h+25. For y 600, h 30 the bottom would be 655, 15 past 640,
    // so the rect moves up 15. With h 54 it would be 679, so the rect moves up 39.
    const Case cases[] = {
        {100, 200, 150, 30, 640, {95, 195, 255, 255}},
        {100, 600, 150, 30, 640, {95, 580, 255, 640}}, // 15 past the bottom: moved up by 15
        {100, 600, 150, 54, 640, {95, 556, 255, 640}}, // a taller field: up by 39
        {100, 585, 150, 30, 640, {95, 580, 255, 640}}, // just meets the bottom
    };
    for (const Case& c : cases) {
        CAPTURE(c.y);
        CHECK(Same(FloatingTextRect(c.x, c.y, c.w, c.h, c.windowH), c.want));
    }
}
