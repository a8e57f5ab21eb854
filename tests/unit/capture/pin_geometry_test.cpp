// Tables of cases for a pinned picture: zoom and opacity steps, zooming about the cursor, its window.
#include <doctest.h>

#include "capturo/app/PinGeometry.h"

// The steps run ...75, 100, 125... and two to three notches reach 200. A value between steps moves
// to the next step: 110 goes to 125 on +1 and to 100 on -1. Results are held to 10..1000, and 5
// rises to 10 on +1.
TEST_CASE("the wheel steps the zoom between 10 % and 1000 %") {
    struct Case {
        int from, notches, want;
    };
    const Case cases[] = {
        {100, 1, 125},   {100, 3, 200},  {200, -3, 100}, {100, -1, 75}, {10, -1, 10},   {25, -5, 10},
        {1000, 1, 1000}, {800, 4, 1000}, {100, 0, 100},  {110, 1, 125}, {110, -1, 100}, {5, 1, 10},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        CAPTURE(c.notches);
        CHECK(NextPinZoom(c.from, c.notches) == c.want);
    }
}

// The wanted alphas equal 255 x percent / 100 rounded half up: 90 gives 229.5, so 230, and 70
// gives 178.5, so 179. The opacity is held to 20..100, so 20 with -3 stays 20.
TEST_CASE("Ctrl and the wheel step the opacity by 10 % between 20 % and 100 %") {
    struct Case {
        int from, notches, want;
        BYTE alpha;
    };
    const Case cases[] = {
        {100, 1, 100, 255}, {100, -1, 90, 230}, {30, -1, 20, 51},
        {20, -3, 20, 51},   {50, 2, 70, 179},   {90, 5, 100, 255},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        CHECK(NextPinOpacity(c.from, c.notches) == c.want);
        CHECK(PinAlpha(c.want) == c.alpha);
    }
}

// Worked case: the cursor is 50,60 from the origin at 100 %. At 200 % that point is 100,120 from
// the origin, so the origin becomes 150-100,260-120 = 50,140. At 125 % an offset of 1,1 scales to
// 1.25, rounds to 1, and leaves the origin at 100,200.
TEST_CASE("zooming keeps the picture's point under the cursor") {
    struct Case {
        POINT origin;
        int from, to;
        POINT cursor, want;
    };
    const Case cases[] = {
        {{100, 200}, 100, 200, {150, 260}, {50, 140}},  // picture point (50, 60) stays at the cursor
        {{50, 140}, 200, 100, {150, 260}, {100, 200}},  // and back
        {{100, 200}, 100, 200, {100, 200}, {100, 200}}, // the top-left corner stays
        {{100, 200}, 100, 50, {300, 400}, {200, 300}},  // smaller towards the cursor
        {{100, 200}, 100, 125, {101, 201}, {100, 200}}, // 1.25 pixels round to 1
        {{-500, 10}, 100, 1000, {-400, 20}, {-1400, -80}},
    };
    for (const Case& c : cases) {
        const POINT o = ZoomPinOrigin(c.origin, c.from, c.to, c.cursor);
        CAPTURE(o.x);
        CAPTURE(o.y);
        CHECK(o.x == c.want.x);
        CHECK(o.y == c.want.y);
    }
}

// The window spans origin-1 to origin+scaled size+1. For example 600 at 200 % gives
// 1000+1200+1=2201. Scaled sizes round down but never below 1: 3 at 10 % is 0.3, so 1. With 33 %,
// 101 becomes 33 and 10 becomes 3.
TEST_CASE("the window holds the scaled picture and a 1-pixel border round it") {
    struct Case {
        POINT origin;
        SIZE picture;
        int percent;
        RECT want;
    };
    const Case cases[] = {
        {{1000, 150}, {600, 500}, 100, {999, 149, 1601, 651}},
        {{1000, 150}, {600, 500}, 200, {999, 149, 2201, 1151}},
        {{0, 0}, {3, 3}, 10, {-1, -1, 2, 2}}, // never below 1 pixel
        {{0, 0}, {101, 10}, 33, {-1, -1, 34, 4}},
    };
    for (const Case& c : cases) {
        const RECT r = PinWindowRect(c.origin, c.picture, c.percent);
        CAPTURE(c.percent);
        CHECK(r.left == c.want.left);
        CHECK(r.top == c.want.top);
        CHECK(r.right == c.want.right);
        CHECK(r.bottom == c.want.bottom);
    }
}
