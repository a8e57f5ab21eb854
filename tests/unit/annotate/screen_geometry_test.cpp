// The screen <-> window mapping, the choice of a monitor's area, and the toolbar and panel
// placement on a three-monitor desktop: the primary 1280 x 800 at 0,0, a 1024 x 768 monitor to
// its left and an 800 x 600 one above it (the virtual screen -1024,-600 .. 1280,800, with gaps).
#include <doctest.h>

#include <vector>

#include "capturo/annotate/ScreenGeometry.h"
#include "capturo/annotate/ToolbarLayout.h"

namespace {

// Primary, left and upper monitors in screen coordinates; kThree keeps that order, and the area
// functions return one of these rectangles.
const RECT kPrimary{0, 0, 1280, 800};
const RECT kLeft{-1024, 0, 0, 768};
const RECT kUpper{0, -600, 800, 0};
const std::vector<RECT> kThree{kPrimary, kLeft, kUpper};

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool Inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}
doctest::String Show(const RECT& r) {
    return doctest::toString(r.left) + "," + doctest::toString(r.top) + "," + doctest::toString(r.right) +
           "," + doctest::toString(r.bottom);
}

} // namespace

// ToWindow subtracts the origin and ToScreen adds it: with origin (-1024, -600), screen (-1, 799)
// is window (1023, 1399).
TEST_CASE("screen and window pixels differ by the origin, both ways") {
    struct Case {
        POINT origin, screen, window;
    };
    const Case cases[] = {
        {{0, 0}, {17, 23}, {17, 23}},         {{-1024, -600}, {-1024, -600}, {0, 0}},
        {{-1024, -600}, {0, 0}, {1024, 600}}, {{-1024, -600}, {-1, 799}, {1023, 1399}},
        {{-1024, 0}, {-512, 10}, {512, 10}},  {{0, -600}, {700, -1}, {700, 599}},
    };
    for (const Case& c : cases) {
        const CScreenMapping m(c.origin);
        CHECK(m.ToWindow(c.screen).x == c.window.x);
        CHECK(m.ToWindow(c.screen).y == c.window.y);
        CHECK(m.ToScreen(c.window).x == c.screen.x);
        CHECK(m.ToScreen(c.window).y == c.screen.y);
    }
    // The rectangle and list overloads shift every edge the same way and keep the list's order, so
    // areas[2] is the upper monitor.
    const CScreenMapping m(POINT{-1024, -600});
    CHECK(Same(m.ToWindow(kLeft), RECT{0, 600, 1024, 1368}));
    CHECK(Same(m.ToScreen(m.ToWindow(kUpper)), kUpper));
    const std::vector<RECT> areas = m.ToWindow(kThree);
    REQUIRE(areas.size() == 3);
    CHECK(Same(areas[0], RECT{1024, 600, 2304, 1400}));
    CHECK(Same(areas[2], RECT{1024, 0, 1824, 600}));
}

// Right and bottom edges are exclusive, so (1280, 799) is not inside the primary and is matched as
// the nearest. In the gaps, (-500, 790) is 22 below the left monitor but 500 from the primary, and
// (-100, -10) is 10 above the left monitor against 100 from the upper one.
TEST_CASE("the monitor of a point: the one holding it, else the nearest") {
    struct Case {
        const char* name;
        POINT p;
        RECT area;
    };
    const Case cases[] = {
        {"primary", {640, 400}, kPrimary},
        {"left, negative x", {-1, 0}, kLeft},
        {"upper, negative y", {0, -1}, kUpper},
        {"right and bottom edges are outside", {1280, 799}, kPrimary},
        {"gap below the left monitor", {-500, 790}, kLeft},
        {"gap left of the upper monitor", {-100, -10}, kLeft},
        {"gap right of the upper monitor", {1100, -300}, kPrimary},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(Same(AreaAt(kThree, c.p), c.area));
    }
    // An empty list gives an empty rectangle.
    CHECK(Same(AreaAt({}, POINT{1, 1}), RECT{}));
}

// {-300, 100, 100, 200} shares 300 columns with the left monitor and 100 with the primary. {900,
// -300, 1100, -250} shares nothing; its centre (1000, -275) is 200 from the upper monitor and 275
// from the primary. {1100, -100, 1200, -20} has its centre (1150, -60) 60 above the primary but
// 350 right of the upper one.
TEST_CASE("the monitor of a rectangle: the most shared pixels, else the nearest to its centre") {
    CHECK(Same(AreaOf(kThree, RECT{-300, 100, 100, 200}), kLeft));
    CHECK(Same(AreaOf(kThree, RECT{-100, 100, 300, 200}), kPrimary));
    CHECK(Same(AreaOf(kThree, RECT{100, -300, 200, 10}), kUpper));
    CHECK(Same(AreaOf(kThree, RECT{900, -300, 1100, -250}), kUpper)); // wholly in a gap, nearer the upper one
    CHECK(Same(AreaOf(kThree, RECT{1100, -100, 1200, -20}), kPrimary));
}

// Each edge that sticks out sets the shift: {700, -20, 900, 6} passes the upper monitor by 100 on
// the right and 6 at the bottom, so it moves by (-100, -6); a rectangle already inside comes back
// unchanged.
TEST_CASE("moving a rectangle into an area by the least distance") {
    CHECK(Same(MoveInto(RECT{-222, 306, 108, 332}, kPrimary), RECT{0, 306, 330, 332}));
    CHECK(Same(MoveInto(RECT{700, -20, 900, 6}, kUpper), RECT{600, -26, 800, 0}));
    CHECK(Same(MoveInto(RECT{10, 10, 20, 20}, kPrimary), RECT{10, 10, 20, 20}));
}

// The below, above or inside rule runs against the chosen monitor, and the result is then shifted
// onto it. Across the gap, corner (300, 500) is on the primary: below gives 506..532 with right
// 298 and left -32, shifted to 0..330. With the corner in the gap right of the upper monitor,
// below gives -94..-68, shifted down to the primary's top at 0.
TEST_CASE("toolbar per monitor: the rule applied to the monitor of the selection's bottom-right corner") {
    struct Case {
        const char* name;
        RECT sel;
        RECT expected;
        RECT monitor;
    };
    const Case cases[] = {
        {"middle of the primary: below", {100, 100, 600, 400}, {268, 406, 598, 432}, kPrimary},
        {"bottom of the upper monitor: above, not on the primary",
         {100, -300, 600, 0},
         {268, -332, 598, -306},
         kUpper},
        {"bottom of the left monitor: above", {-900, 500, -100, 768}, {-432, 468, -102, 494}, kLeft},
        {"bottom of the primary: above", {200, 700, 900, 800}, {568, 668, 898, 694}, kPrimary},
        {"whole upper monitor: inside", {0, -600, 800, 0}, {462, -590, 792, -564}, kUpper},
        {"whole left monitor: inside", {-1024, 0, 0, 768}, {-338, 10, -8, 36}, kLeft},
        {"narrow at the primary's left edge: moved onto the primary, not the left monitor",
         {10, 100, 110, 300},
         {0, 306, 330, 332},
         kPrimary},
        {"narrow at the left monitor's left edge", {-1020, 100, -950, 200}, {-1024, 206, -694, 232}, kLeft},
        {"across the gap, four monitors' worth: by the part on the primary",
         {-500, -200, 300, 500},
         {0, 506, 330, 532},
         kPrimary},
        {"right edge of the upper monitor, bottom inside it",
         {500, -400, 800, -100},
         {468, -94, 798, -68},
         kUpper},
        {"corner in the gap right of the upper monitor: the nearest monitor",
         {900, -300, 1100, -100},
         {768, 0, 1098, 26},
         kPrimary},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const RECT got = GetToolbarRect(c.sel, kThree);
        CAPTURE(Show(got));
        CHECK(Same(got, c.expected));
        // Every expected rectangle lies wholly on the named monitor.
        CHECK(Inside(got, c.monitor));
    }
}

// Panels hang 2 under the toolbar unless that passes the monitor's bottom, in which case they sit
// 2 above its top: at the left monitor, 766 + 2 + 38 passes 768, so the panels take 700..738 above
// a top of 740.
TEST_CASE("panels per monitor: under the toolbar, above it at the monitor's bottom") {
    struct Case {
        const char* name;
        RECT toolbar;
        int kind;
        RECT first, colour;
    };
    const Case cases[] = {
        {"room under the toolbar",
         {268, -332, 598, -306},
         kKindArrow,
         {268, -304, 350, -266},
         {350, -304, 518, -266}},
        {"toolbar at the left monitor's bottom",
         {-432, 740, -102, 766},
         kKindText,
         {-432, 700, -347, 738},
         {-347, 700, -179, 738}},
        {"toolbar at the upper monitor's bottom",
         {462, -30, 792, -4},
         kKindRectangle,
         {462, -70, 544, -32},
         {544, -70, 712, -32}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const tagPanelLayout l = ComputePanelLayout(c.toolbar, c.kind, kThree);
        CAPTURE(Show(l.firstPanel));
        CHECK(Same(l.firstPanel, c.first));
        CHECK(Same(l.colorPanel, c.colour));
        // panelRect must stay on the toolbar's own monitor.
        CHECK(Inside(l.panelRect, AreaOf(kThree, c.toolbar)));
    }
}
