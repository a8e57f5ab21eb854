// Arrow polygon, brush path, clamping, toolbar and panel rectangles, item bounds.
#include <doctest.h>

#include "capturo/annotate/PaintItem.h"
#include "capturo/annotate/ShapeGeometry.h"
#include "capturo/annotate/ToolbarLayout.h"
#include "capturo/annotate/Tools.h"

namespace {

// Field-by-field equality for POINT, used inside CHECK so each comparison reports as one boolean.
bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Renders a rectangle as left,top,right,bottom for CAPTURE, so a failed rectangle check prints the
// value that came back.
doctest::String Show(const RECT& r) {
    return doctest::toString(r.left) + "," + doctest::toString(r.top) + "," + doctest::toString(r.right) +
           "," + doctest::toString(r.bottom);
}

} // namespace

// Widths 2 and 4 get their own heads, while the cases 8, 5, 0 and -4 all expect pen 3 with lengths
// 22 and 19, so zero and negative widths get the same head as 8.
TEST_CASE("arrow head lengths and pen by item width") {
    struct Case {
        int width, pen, outer, inner;
    };
    // Each row is item width, pen width, outer length, inner length; in every row the outer length
    // is the larger.
    const Case cases[] = {{2, 1, 10, 8},  {4, 2, 18, 16}, {8, 3, 22, 19},
                          {5, 3, 22, 19}, {0, 3, 22, 19}, {-4, 3, 22, 19}};
    for (const Case& c : cases) {
        CAPTURE(c.width);
        const tagArrowHead h = ArrowHeadForWidth(c.width);
        CHECK(h.penWidth == c.pen);
        CHECK(h.outerLength == c.outer);
        CHECK(h.innerLength == c.inner);
    }
}

// Six points in drawing order: index 0 is the tail and 3 the tip, 1 and 5 mirror each other across
// the shaft, as do 2 and 4. For width 2 on a horizontal arrow the outer barb lies 10 back at 30
// degrees: 100 - 10 x 0.866 = 91.34 truncates to 91, and 10 x 0.5 gives the offset 5, hence (91,
// -5) and (91, 5).
TEST_CASE("arrow polygon: tail, inner+, outer+, tip, outer-, inner-") {
    struct Case {
        POINT tail, tip;
        int width;
        POINT expected[6];
    };
    // Width 5 expects exactly the points of width 8, matching the shared head in the table above;
    // there the outer length 22 gives 100 - 19.05 = 80.95, truncated to 80, and an offset of 22 x
    // 0.5 = 11.
    const Case cases[] = {
        {{0, 0}, {100, 0}, 2, {{0, 0}, {92, -2}, {91, -5}, {100, 0}, {91, 5}, {92, 2}}},
        {{0, 0}, {100, 0}, 4, {{0, 0}, {84, -4}, {84, -9}, {100, 0}, {84, 9}, {84, 4}}},
        {{0, 0}, {100, 0}, 8, {{0, 0}, {81, -4}, {80, -11}, {100, 0}, {80, 11}, {81, 4}}},
        {{0, 0}, {100, 0}, 5, {{0, 0}, {81, -4}, {80, -11}, {100, 0}, {80, 11}, {81, 4}}},
        // Both cases land a hair under a whole number: the single-precision 30 degree turn
        // and truncation toward zero decide the pixel.
        {{200, 200}, {200, 100}, 8, {{200, 200}, {195, 118}, {188, 119}, {200, 100}, {211, 119}, {204, 118}}},
        {{10, 10}, {110, 110}, 4, {{10, 10}, {101, 96}, {105, 92}, {110, 110}, {92, 105}, {96, 101}}},
        {{300, 50}, {100, 150}, 2, {{300, 50}, {107, 148}, {109, 150}, {100, 150}, {105, 141}, {105, 144}}},
    };
    for (const Case& c : cases) {
        // Width and tip.x together identify the row when a point check fails.
        CAPTURE(c.width);
        CAPTURE(c.tip.x);
        const std::array<POINT, 6> got = ComputeArrowPolygon(c.tail, c.tip, c.width);
        for (int i = 0; i < 6; ++i) {
            CAPTURE(i);
            CAPTURE(got[i].x);
            CAPTURE(got[i].y);
            CHECK(Same(got[i], c.expected[i]));
        }
    }
}

// ComputeBrushPath reports drawn as false for zero, one and two samples; a piece needs a middle
// sample between its two ends.
TEST_CASE("brush path: nothing below three samples") {
    CHECK_FALSE(ComputeBrushPath({}).drawn);
    CHECK_FALSE(ComputeBrushPath({{5, 5}}).drawn);
    CHECK_FALSE(ComputeBrushPath({{5, 5}, {9, 9}}).drawn);
}

TEST_CASE("brush path: quadratic pieces through the midpoints") {
    // Each piece is a quadratic raised to a cubic: control1 = start + 2/3 (q - start) and control2
    // = end + 2/3 (q - end), with q the middle sample. In the first case q = (10, 20) gives
    // control1 = (20/3, 40/3), and from end (30, 0) control2 = (30 - 40/3, 40/3) = (50/3, 40/3).
    struct Seg {
        float x0, y0, x1, y1, x2, y2, x3, y3;
    };
    struct Case {
        std::vector<POINT> samples;
        std::vector<Seg> segments;
    };
    // In the four-sample case p2.x is 31, so the joint (10 + 31) / 2 comes out as 20, not 20.5:
    // midpoints are whole pixels before they become floats.
    const Case cases[] = {
        // Three samples: one curve from p0 to p2 controlled by p1.
        {{{0, 0}, {10, 20}, {30, 0}}, {{0, 0, 20.f / 3, 40.f / 3, 50.f / 3, 40.f / 3, 30, 0}}},
        // Four: the first piece ends at the midpoint of p1 and p2, the last on p3.
        {{{0, 0}, {10, 20}, {31, 0}, {40, 40}},
         {{0, 0, 20.f / 3, 40.f / 3, 40.f / 3, 50.f / 3, 20, 10},
          {20, 10, 82.f / 3, 10.f / 3, 34, 40.f / 3, 40, 40}}},
        // Midpoints round toward zero: (-3 + 0) / 2 is -1, not -2.
        {{{1, 1}, {-3, 1}, {0, -4}, {2, 2}, {4, 4}},
         {{1, 1, -5.f / 3, 1, -7.f / 3, 1.f / 3, -1, -1},
          {-1, -1, -1.f / 3, -3, 1.f / 3, -3, 1, -1},
          {1, -1, 5.f / 3, 1, 8.f / 3, 8.f / 3, 4, 4}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.samples.size());
        const tagBrushPath path = ComputeBrushPath(c.samples);
        // REQUIRE ends the case before segments are indexed when nothing is drawn or the piece
        // count differs.
        REQUIRE(path.drawn);
        // The origin is the first sample converted to float, the same point the first piece starts
        // from.
        CHECK(path.origin.x == float(c.samples[0].x));
        CHECK(path.origin.y == float(c.samples[0].y));
        REQUIRE(path.segments.size() == c.segments.size());
        for (size_t i = 0; i < c.segments.size(); ++i) {
            CAPTURE(i);
            const tagBezierF& b = path.segments[i];
            const Seg& e = c.segments[i];
            // Approx is needed because the control points are thirds, which float cannot hold
            // exactly.
            CHECK(b.start.x == doctest::Approx(e.x0));
            CHECK(b.start.y == doctest::Approx(e.y0));
            CHECK(b.control1.x == doctest::Approx(e.x1));
            CHECK(b.control1.y == doctest::Approx(e.y1));
            CHECK(b.control2.x == doctest::Approx(e.x2));
            CHECK(b.control2.y == doctest::Approx(e.y2));
            CHECK(b.end.x == doctest::Approx(e.x3));
            CHECK(b.end.y == doctest::Approx(e.y3));
        }
    }
}

// Five hundred samples give 498 pieces, n - 2, and the last one must end exactly on sample 499.
TEST_CASE("brush path: a long stroke has n - 2 pieces ending on the last sample") {
    std::vector<POINT> samples;
    // y = (i * 7) % 13 keeps y within 0..12 while it jumps about, so the stroke zigzags.
    for (int i = 0; i < 500; ++i)
        samples.push_back(POINT{i, (i * 7) % 13});
    const tagBrushPath path = ComputeBrushPath(samples);
    REQUIRE(path.segments.size() == 498);
    CHECK(path.segments.back().end.x == 499.f);
    CHECK(path.segments.back().end.y == float((499 * 7) % 13));
    // Pieces must join: each start equals the previous end exactly, checked on x.
    for (size_t i = 1; i < path.segments.size(); ++i) {
        CHECK(path.segments[i].start.x == path.segments[i - 1].end.x);
    }
}

// With the selection 100..300 by 50..250 and margin 3 a point is held within x 103..297 and y
// 53..247, so (0, 0) becomes (103, 53) and (999, 999) becomes (297, 247). A point already on a
// bound, such as (107, 243) at margin 7, stays put, and (100, 250) on the selection's corner is
// pulled in to (103, 247).
TEST_CASE("clamping keeps points each pen's margin inside the selection") {
    const RECT sel{100, 50, 300, 250};
    struct Case {
        POINT p;
        int margin;
        POINT expected;
    };
    const Case cases[] = {
        {{150, 150}, 3, {150, 150}}, {{0, 0}, 3, {103, 53}},      {{999, 999}, 3, {297, 247}},
        {{0, 0}, 4, {104, 54}},      {{999, 999}, 4, {296, 246}}, {{0, 999}, 7, {107, 243}},
        {{999, 0}, 7, {293, 57}},    {{107, 243}, 7, {107, 243}}, {{106, 244}, 7, {107, 243}},
        {{100, 250}, 3, {103, 247}}, {{296, 53}, 3, {296, 53}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.margin);
        CAPTURE(c.p.x);
        CAPTURE(c.p.y);
        CHECK(Same(ClampToSelection(c.p, sel, c.margin), c.expected));
    }
    // Narrower than two margins: each bound tests the unclamped value, so a point left of
    // both bounds takes the left one and a point between them ends on the right one.
    CHECK(Same(ClampToSelection(POINT{0, 0}, RECT{10, 10, 16, 16}, 4), POINT{14, 14}));
    // Trace with left bound 14 and right bound 12: 13 is below 14 and is set to 14, then the
    // unclamped 13 is above 12, so the result becomes 12.
    CHECK(Same(ClampToSelection(POINT{13, 13}, RECT{10, 10, 16, 16}, 4), POINT{12, 12}));
}

// The toolbar is 330 by 26. Below, it sits 6 under the selection with its right edge 2 short of
// the selection's: bottom 400 gives 406..432 and right 600 gives 268..598. At bottom 1049, 1055 +
// 26 passes 1080, so it goes 6 above the top instead. A top of 31 leaves no room there either (31
// - 6 - 26 = -1), so it moves inside, 10 below the top and 8 in from the right.
TEST_CASE("toolbar below, above or inside the selection") {
    const RECT screen{0, 0, 1920, 1080};
    struct Case {
        const char* name;
        RECT sel;
        RECT expected;
    };
    const Case cases[] = {
        {"below", {100, 100, 600, 400}, {268, 406, 598, 432}},
        {"just room below", {100, 100, 600, 1048}, {268, 1054, 598, 1080}},
        {"above", {100, 100, 600, 1049}, {268, 68, 598, 94}},
        {"just room above", {100, 32, 600, 1060}, {268, 0, 598, 26}},
        {"inside", {100, 31, 600, 1060}, {262, 41, 592, 67}},
        {"full screen", {0, 0, 1920, 1080}, {1582, 10, 1912, 36}},
        {"narrow at the left edge", {10, 100, 110, 300}, {-222, 306, 108, 332}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // {screen} is a list holding one monitor.
        const RECT got = GetToolbarRect(c.sel, {screen});
        CAPTURE(Show(got));
        CHECK(Same(got, c.expected));
    }
}

// Panels start 2 below the toolbar (432 to 434), are 38 high and line up with its left edge. The
// first panel is 85 wide for the text tool, where fontPanel is set, and 82 for every other kind;
// the 168-wide colour panel follows it, and panelRect spans both.
TEST_CASE("panels two pixels under the toolbar, font panel for the text tool") {
    const RECT toolbar{268, 406, 598, 432};
    struct Case {
        int kind;
        bool font;
        RECT first;
        RECT color;
        RECT all;
    };
    const Case cases[] = {
        {kKindText, true, {268, 434, 353, 472}, {353, 434, 521, 472}, {268, 434, 521, 472}},
        {kKindRectangle, false, {268, 434, 350, 472}, {350, 434, 518, 472}, {268, 434, 518, 472}},
        {kKindEllipse, false, {268, 434, 350, 472}, {350, 434, 518, 472}, {268, 434, 518, 472}},
        {kKindArrow, false, {268, 434, 350, 472}, {350, 434, 518, 472}, {268, 434, 518, 472}},
        {kKindBrush, false, {268, 434, 350, 472}, {350, 434, 518, 472}, {268, 434, 518, 472}},
        {kKindNone, false, {268, 434, 350, 472}, {350, 434, 518, 472}, {268, 434, 518, 472}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        const tagPanelLayout l = ComputePanelLayout(toolbar, c.kind, {RECT{0, 0, 1920, 1080}});
        CHECK(l.fontPanel == c.font);
        CHECK(Same(l.firstPanel, c.first));
        CHECK(Same(l.colorPanel, c.color));
        CHECK(Same(l.panelRect, c.all));
    }
    // Above the selection the panels still hang under the toolbar, over the selection.
    const tagPanelLayout above =
        ComputePanelLayout(RECT{268, 68, 598, 94}, kKindArrow, {RECT{0, 0, 1920, 1080}});
    // The toolbar's bottom of 94 plus 2 gives 96.
    CHECK(above.firstPanel.top == 96);
}

TEST_CASE("items bounds") {
    const RECT screen{0, 0, 1920, 1080};
    // With no items the minimums stay at the screen's right and bottom and the maximums at its
    // left and top, so each minimum exceeds its maximum.
    SUBCASE("an empty list leaves the screen's far edges") {
        const tagItemsBounds b = GetItemsBounds({}, screen);
        CHECK(b.minX == 1920);
        CHECK(b.minY == 1080);
        CHECK(b.maxX == 0);
        CHECK(b.maxY == 0);
    }
    // The rectangle from (300, 200) to (250, 260) gives minX 250, not 250 - 8, so pen width is not
    // added. The brush's start and end of 5 would have pulled both minimums to 5; its sample y of
    // 500 sets maxY, and the text's end x of 700 sets maxX.
    SUBCASE("shapes count both points, brushes every sample, widths nothing") {
        PaintItemList items(3);
        items[0] = tagPaintItem{300, 200, 250, 260, kKindRectangle, 8, 0};
        items[1].kind = kKindBrush;
        items[1].startX = items[1].startY = items[1].endX = items[1].endY = 5; // ignored for brushes
        items[1].points = {{400, 210}, {420, 500}, {410, 205}};
        items[2] = tagPaintItem{600, 300, 700, 350, kKindText, 14, 0};
        const tagItemsBounds b = GetItemsBounds(items, screen);
        CHECK(b.minX == 250);
        CHECK(b.minY == 200);
        CHECK(b.maxX == 700);
        CHECK(b.maxY == 500);
    }
}

// For width 4 the normalised rectangle 20..60 by 10..50 grows by 5 at left and top and by 6 at
// right and bottom, giving 15, 5, 66, 56; the width-2 ellipse grows by 4 and 5. The width-8 arrow
// from x 10 to 90 reaches 27 before its tail and 28 past its tip, and the width-8 brush spans its
// samples 10..50 by 20..90 grown by 7 and 8.
TEST_CASE("repaint bounds of items and of a brush stroke's newest piece") {
    struct Case {
        const char* name;
        tagPaintItem item;
        RECT expected;
    };
    tagPaintItem brush;
    brush.kind = kKindBrush;
    brush.width = 8;
    brush.points = {{50, 60}, {10, 20}, {30, 90}};
    const Case cases[] = {
        {"rectangle", tagPaintItem{60, 50, 20, 10, kKindRectangle, 4}, {15, 5, 66, 56}},
        {"ellipse, small pen", tagPaintItem{20, 10, 60, 50, kKindEllipse, 2}, {16, 6, 65, 55}},
        {"arrow, large head", tagPaintItem{10, 50, 90, 50, kKindArrow, 8}, {-17, 23, 118, 78}},
        {"text", tagPaintItem{100, 100, 200, 160, kKindText, 14}, {95, 98, 203, 191}},
        {"brush", brush, {3, 13, 58, 98}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const RECT got = ItemPaintBounds(c.item);
        CAPTURE(Show(got));
        CHECK(Same(got, c.expected));
    }
    // Of the six samples the result spans only the last four, x 10..25 and y 10..30, grown by 5
    // and 6 as for a width-4 rectangle; the first two, including (500, 500), are left out.
    std::vector<POINT> samples = {{0, 0}, {500, 500}, {10, 10}, {12, 30}, {20, 14}, {25, 16}};
    const RECT tail = BrushTailBounds(samples, 4);
    CAPTURE(Show(tail));
    CHECK(Same(tail, RECT{5, 5, 31, 36}));
    // No samples give an all-zero rectangle.
    CHECK(Same(BrushTailBounds({}, 4), RECT{0, 0, 0, 0}));
}
