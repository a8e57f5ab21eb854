// Tables of cases for the selection's insets, handles, hit test, resize, move and item limit.
#include <doctest.h>

#include "capturo/app/SelectionGeometry.h"

namespace {

// Every case uses this 1920 x 1080 screen at 0,0. Insets are distances from its four edges.
const RECT kScreen{0, 0, 1920, 1080};

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The arguments run left, top, right, bottom. Right and bottom count in from the screen's right
// and bottom edges, not as coordinates.
tagSelectionInsets In(int l, int t, int r, int b) {
    tagSelectionInsets s;
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    return s;
}

} // namespace

// Worked case: 100,200,740,680 gives a right inset of 1920-740=1180 and a bottom inset of
// 1080-680=400. Any part outside the screen clips the inset to 0.
TEST_CASE("window rectangles become insets cut at the screen edge") {
    struct Case {
        RECT window;
        tagSelectionInsets want;
    };
    const Case cases[] = {
        {{100, 200, 740, 680}, In(100, 200, 1180, 400)},
        {{-8, -8, 1928, 1088}, In(0, 0, 0, 0)},           // a maximised window
        {{1800, 1000, 2500, 1500}, In(1800, 1000, 0, 0)}, // reaching beyond the screen
        {{0, 0, 1920, 1080}, In(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CHECK(InsetsFromRect(kScreen, c.window) == c.want);
        // Converting back must stay within the screen across.
        const RECT back = SelectionRectFromInsets(kScreen, c.want);
        CHECK(back.left >= 0);
        CHECK(back.right <= 1920);
    }
}

// All three drags between 100,100 and 300,250 give the same insets, whichever corner starts. A
// point at -40,2000 clips to the left and bottom edges. Two points on one column give a selection
// zero pixels wide.
TEST_CASE("a drag spans both points in any direction and is cut at the edges") {
    struct Case {
        POINT a, b;
        tagSelectionInsets want;
    };
    const Case cases[] = {
        {{100, 100}, {300, 250}, In(100, 100, 1620, 830)}, {{300, 250}, {100, 100}, In(100, 100, 1620, 830)},
        {{300, 100}, {100, 250}, In(100, 100, 1620, 830)}, {{500, 500}, {-40, 2000}, In(0, 500, 1420, 0)},
        {{50, 60}, {50, 90}, In(50, 60, 1870, 990)}, // zero pixels wide
    };
    for (const Case& c : cases)
        CHECK(InsetsSpanning(kScreen, c.a, c.b) == c.want);
}

// Corner handles are 10 x 10, centred on the frame corner: 98-5=93 to 98+5=103. Edge handles are 5
// long, starting at the midpoint: (98+302)/2=200 across and 150 down. Index 4 and any index
// outside 0..8 give an empty rectangle.
TEST_CASE("handle rectangles: corners centred, edge handles start at the midpoint") {
    const RECT frame{98, 98, 302, 202}; // selection 100,100,300,200 grown by the inset 2
    struct Case {
        int index;
        RECT want;
    };
    const Case cases[] = {
        {0, {93, 93, 103, 103}},  {1, {200, 93, 205, 103}},  {2, {297, 93, 307, 103}},
        {3, {93, 150, 103, 155}}, {4, {0, 0, 0, 0}},         {5, {297, 150, 307, 155}},
        {6, {93, 197, 103, 207}}, {7, {200, 197, 205, 207}}, {8, {297, 197, 307, 207}},
        {9, {0, 0, 0, 0}},        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        CHECK(Same(GetHandleRect(frame, 2, c.index), c.want));
}

// Points just left of or above an edge handle still hit that edge's band. With a tool active the
// interior gives kHitNone and a cross cursor, but handles still resize. When the frame's left edge
// is at the screen edge, the point 0,100 sits inside the corner handle's square yet hits the left
// band.
TEST_CASE("hit test: handles, bands, interior, and edge priority near the screen edge") {
    const RECT frame{98, 98, 302, 202};
    const RECT nearEdge{-2, 98, 302, 202}; // left edge at the screen's left edge
    struct Case {
        RECT frame;
        POINT p;
        bool tool;
        int code;
        LPCWSTR cursor;
    };
    const Case cases[] = {
        {frame, {99, 99}, false, kHitTopLeft, IDC_SIZENWSE},
        {frame, {202, 99}, false, kHitTop, IDC_SIZENS},
        {frame, {198, 99}, false, kHitTop, IDC_SIZENS}, // top band left of the handle
        {frame, {300, 100}, false, kHitTopRight, IDC_SIZENESW},
        {frame, {100, 152}, false, kHitLeft, IDC_SIZEWE},
        {frame, {100, 140}, false, kHitLeft, IDC_SIZEWE}, // left band above the handle
        {frame, {200, 150}, false, kHitMove, IDC_SIZEALL},
        {frame, {200, 150}, true, kHitNone, IDC_CROSS},
        {frame, {300, 152}, true, kHitRight, IDC_SIZEWE},
        {frame, {99, 201}, false, kHitBottomLeft, IDC_SIZENESW},
        {frame, {250, 200}, false, kHitBottom, IDC_SIZENS},
        {frame, {301, 201}, false, kHitBottomRight, IDC_SIZENWSE},
        {nearEdge, {0, 100}, false, kHitLeft, IDC_SIZEWE}, // the band beats the corner handle
        {nearEdge, {0, 200}, false, kHitLeft, IDC_SIZEWE},
    };
    for (const Case& c : cases) {
        const tagFrameHit hit = HitTestFrame(c.frame, 2, kScreen, c.p, c.tool);
        CAPTURE(c.p.x);
        CAPTURE(c.p.y);
        CHECK(hit.code == c.code);
        // The cursor is compared as the IDC_ resource pointer itself.
        CHECK(hit.cursor == c.cursor);
    }
}

// The start insets give the rectangle 100,100,300,200. The anchor is the opposite corner. Dragging
// top-left to 350,250 passes it at 300,200 and flips the rectangle to 300,200,350,250. An edge
// part uses only its own axis of the point. Points off the screen clip to 0 and 1080.
TEST_CASE("resize keeps the anchor, flips past it, and moves only the part's edges") {
    const tagSelectionInsets start = In(100, 100, 1620, 880); // 100,100,300,200
    const RECT sel = SelectionRectFromInsets(kScreen, start);
    struct Case {
        int code;
        POINT p;
        RECT want;
    };
    const Case cases[] = {
        {kHitBottomRight, {400, 260}, {100, 100, 400, 260}},
        {kHitTopLeft, {50, 40}, {50, 40, 300, 200}},
        {kHitTopLeft, {350, 250}, {300, 200, 350, 250}}, // flipped past the opposite corner
        {kHitTop, {999, 20}, {100, 20, 300, 200}},
        {kHitRight, {500, 999}, {100, 100, 500, 200}},
        {kHitLeft, {400, 5}, {300, 100, 400, 200}},
        {kHitBottomLeft, {-50, 1500}, {0, 100, 300, 1080}},
    };
    for (const Case& c : cases) {
        const POINT anchor = AnchorForHit(c.code, sel);
        const tagSelectionInsets out = ResizeSelection(start, c.code, c.p, anchor, kScreen);
        CAPTURE(c.code);
        CHECK(Same(SelectionRectFromInsets(kScreen, out), c.want));
    }
}

// A move that would cross an edge is refused whole on that axis, not shortened. At left 5, dx -10
// keeps x while dy 7 still moves. A right inset of 0 refuses dx 1 but allows dx -1.
TEST_CASE("a move stops short of a screen edge on that axis only") {
    struct Case {
        tagSelectionInsets from;
        int dx, dy;
        tagSelectionInsets want;
    };
    const Case cases[] = {
        {In(100, 100, 1620, 880), 10, -20, In(110, 80, 1610, 900)},
        {In(5, 100, 1715, 880), -10, 7, In(5, 107, 1715, 873)}, // x refused, y moves
        {In(100, 3, 1620, 977), 4, -4, In(104, 3, 1616, 977)},  // y refused
        {In(100, 100, 0, 880), 1, 0, In(100, 100, 0, 880)},
        {In(100, 100, 0, 880), -1, 0, In(99, 100, 1, 880)},
    };
    for (const Case& c : cases)
        CHECK(MoveSelection(c.from, c.dx, c.dy) == c.want);
}

// Each edge that comes within 3 pixels of the items is pushed out to 3 beyond them. A left edge of
// 199 goes to 200-3=197, and a right edge of 258 goes to 260+3=263. The inverted "none" rectangle
// still moves a left edge above 1917 back to 1917.
TEST_CASE("the selection keeps 3 pixels clear of the annotations") {
    const RECT items{200, 150, 260, 190};
    const RECT none{1920, 1080, 0, 0}; // no items: the inverted screen
    struct Case {
        RECT sel, bounds, want;
    };
    const Case cases[] = {
        {{100, 100, 300, 200}, items, {100, 100, 300, 200}},
        {{199, 100, 300, 200}, items, {197, 100, 300, 200}},
        {{100, 149, 258, 191}, items, {100, 147, 263, 193}},
        {{100, 100, 300, 200}, none, {100, 100, 300, 200}},
        {{1918, 100, 1919, 200}, none, {1917, 100, 1919, 200}},
    };
    for (const Case& c : cases)
        CHECK(Same(KeepClearOfItems(c.sel, c.bounds), c.want));
}

// Moves that reach a screen edge are refused. Resizes change only the right or bottom edge. A
// rectangle 0 wide at 100 made narrower flips past its anchor to 99..100.
TEST_CASE("key steps move and resize by one pixel, clamped at every screen edge as a drag is") {
    const RECT none{1920, 1080, 0, 0};
    struct Case {
        const char* what;
        RECT sel;
        int dx, dy;
        bool resize;
        RECT want;
    };
    const Case cases[] = {
        {"move right", {100, 100, 300, 200}, 1, 0, false, {101, 100, 301, 200}},
        {"move up", {100, 100, 300, 200}, 0, -1, false, {100, 99, 300, 199}},
        {"move at the left edge", {0, 100, 300, 200}, -1, 0, false, {0, 100, 300, 200}},
        {"move at the top edge", {100, 0, 300, 200}, 0, -1, false, {100, 0, 300, 200}},
        {"move at the right edge", {1700, 100, 1920, 200}, 1, 0, false, {1700, 100, 1920, 200}},
        {"move at the bottom edge", {100, 900, 300, 1080}, 0, 1, false, {100, 900, 300, 1080}},
        {"move off the right edge", {1700, 100, 1920, 200}, -1, 0, false, {1699, 100, 1919, 200}},
        {"wider", {100, 100, 300, 200}, 1, 0, true, {100, 100, 301, 200}},
        {"narrower", {100, 100, 300, 200}, -1, 0, true, {100, 100, 299, 200}},
        {"taller", {100, 100, 300, 200}, 0, 1, true, {100, 100, 300, 201}},
        {"lower", {100, 100, 300, 200}, 0, -1, true, {100, 100, 300, 199}},
        {"wider at the right edge", {1700, 100, 1920, 200}, 1, 0, true, {1700, 100, 1920, 200}},
        {"taller at the bottom edge", {100, 900, 300, 1080}, 0, 1, true, {100, 900, 300, 1080}},
        {"narrower at the right edge", {1700, 100, 1920, 200}, -1, 0, true, {1700, 100, 1919, 200}},
        {"0 wide flips past the anchor", {100, 100, 100, 200}, -1, 0, true, {99, 100, 100, 200}},
        {"0 wide at the left edge", {0, 100, 0, 200}, -1, 0, true, {0, 100, 0, 200}},
        {"0 high at the top edge", {100, 0, 300, 0}, 0, -1, true, {100, 0, 300, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const tagSelectionInsets from = InsetsFromRect(kScreen, c.sel);
        // The arguments after the steps are resize, tool active and the items' bounds.
        const tagSelectionInsets out = KeyStepSelection(from, kScreen, c.dx, c.dy, c.resize, false, none);
        CHECK(Same(SelectionRectFromInsets(kScreen, out), c.want));
        // The same as the mouse: the interior dragged by the step, or the bottom-right handle.
        const POINT corner{c.sel.right + c.dx, c.sel.bottom + c.dy};
        const tagSelectionInsets drag = c.resize
                                            ? ResizeSelection(from, kHitBottomRight, corner,
                                                              AnchorForHit(kHitBottomRight, c.sel), kScreen)
                                            : MoveSelection(from, c.dx, c.dy);
        CHECK(out == drag);
        // With no items a tool changes nothing but an edge within 3 pixels of the far side.
        if (c.want.right > 3 && c.want.bottom > 3)
            CHECK(KeyStepSelection(from, kScreen, c.dx, c.dy, c.resize, true, none) == out);
    }
}

// The items end at 260, so 263 is the nearest a right edge may come with a tool. Making it
// narrower or moving it left from there is refused. Without a tool the same step goes on to 262.
TEST_CASE("key steps with a tool active keep 3 pixels clear of the annotations") {
    const RECT items{200, 150, 260, 190};
    struct Case {
        const char* what;
        RECT sel;
        int dx, dy;
        bool resize;
        bool tool;
        RECT want;
    };
    const Case cases[] = {
        {"narrower, clear of the items", {100, 100, 300, 200}, -1, 0, true, true, {100, 100, 299, 200}},
        {"narrower, at the limit", {100, 100, 263, 200}, -1, 0, true, true, {100, 100, 263, 200}},
        {"lower, at the limit", {100, 100, 300, 193}, 0, -1, true, true, {100, 100, 300, 193}},
        {"narrower at the limit without a tool",
         {100, 100, 263, 200},
         -1,
         0,
         true,
         false,
         {100, 100, 262, 200}},
        {"move clear of the items", {100, 100, 300, 200}, 1, 0, false, true, {101, 100, 301, 200}},
        {"move into the items refused", {100, 100, 263, 200}, -1, 0, false, true, {100, 100, 263, 200}},
        {"move up into the items refused", {100, 100, 300, 193}, 0, -1, false, true, {100, 100, 300, 193}},
        {"move into the items without a tool",
         {100, 100, 263, 200},
         -1,
         0,
         false,
         false,
         {99, 100, 262, 200}},
        {"move at the left edge with items", {0, 100, 300, 200}, -1, 0, false, true, {0, 100, 300, 200}},
        {"wider at the right edge with items",
         {100, 100, 1920, 200},
         1,
         0,
         true,
         true,
         {100, 100, 1920, 200}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const tagSelectionInsets from = InsetsFromRect(kScreen, c.sel);
        // The items' bounds are passed here, and the tool flag comes from each case.
        const tagSelectionInsets out = KeyStepSelection(from, kScreen, c.dx, c.dy, c.resize, c.tool, items);
        CHECK(Same(SelectionRectFromInsets(kScreen, out), c.want));
    }
}
