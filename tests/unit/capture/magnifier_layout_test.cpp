// Tables of cases for the magnifier panel, its source area, the size label and the colour text.
#include <doctest.h>

#include <vector>

#include "capturo/app/MagnifierLayout.h"

namespace {

// RECT has no operator==, so the four fields are compared one by one.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// Worked case: the cursor at 100,100 gives a 120 x 130 panel at +10,+30, that is 110,130,230,260.
// Its zoom area keeps the top 85 rows, ending at 215. The 40 x 28 source is centred on the cursor:
// 100-20=80 and 100-14=86. The second case lets the panel run past the 1920 x 1080 screen, because
// with one monitor it is not flipped.
TEST_CASE("on one screen the panel follows the cursor and never flips") {
    const tagMagnifierGeometry g;
    struct Case {
        POINT c;
        RECT panel, zoom, source;
    };
    const Case cases[] = {
        {{100, 100}, {110, 130, 230, 260}, {110, 130, 230, 215}, {80, 86, 120, 114}},
        {{1910, 1070}, {1920, 1100, 2040, 1230}, {1920, 1100, 2040, 1185}, {1890, 1056, 1930, 1084}},
    };
    for (const Case& c : cases) {
        // The monitor list is given as a brace-initialised one-element list.
        const RECT panel = MagnifierPanelRect(c.c, g, {RECT{0, 0, 1920, 1080}});
        CHECK(Same(panel, c.panel));
        CHECK(Same(MagnifierZoomRect(panel, g), c.zoom));
        CHECK(Same(MagnifierSourceRect(c.c, g), c.source));
    }
}

// Flips follow the cursor's own monitor. At 750,-300 on the upper monitor the panel moves left,
// ending 10 pixels left of the cursor (740) and starting 120 before that (620). At 300,-50 it
// moves up to end at -60, even though the primary lies below.
TEST_CASE("on several monitors the panel flips at the edges of the cursor's monitor") {
    // The primary 1280 x 800 at 0,0, a 1024 x 768 monitor to its left, an 800 x 600 one above it.
    const std::vector<RECT> three{RECT{0, 0, 1280, 800}, RECT{-1024, 0, 0, 768}, RECT{0, -600, 800, 0}};
    const tagMagnifierGeometry g;
    struct Case {
        const char* name;
        POINT c;
        RECT panel;
    };
    const Case cases[] = {
        {"room on the primary", {100, 100}, {110, 130, 230, 260}},
        {"near the left monitor's left edge", {-1020, 10}, {-1010, 40, -890, 170}},
        {"right edge of the upper monitor (the gap beyond)", {750, -300}, {620, -270, 740, -140}},
        {"bottom of the upper monitor (the primary below)", {300, -50}, {310, -190, 430, -60}},
        {"bottom-right of the left monitor", {-50, 700}, {-180, 560, -60, 690}},
        {"bottom-right of the primary", {1270, 790}, {1140, 650, 1260, 780}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const RECT got = MagnifierPanelRect(c.c, g, three);
        INFO(got.left, ",", got.top, ",", got.right, ",", got.bottom);
        CHECK(Same(got, c.panel));
    }
}

// Insets 100,21,454,291 on 1920 x 1080 give 1920-100-454=1366 by 1080-21-291=768. Label x is
// left+2=102. Label y is top-22 while that is at least -1 (21 gives -1, 300 gives 278). Otherwise
// the label is placed inside at top+2 (20 gives 22, 0 gives 2).
TEST_CASE("size text, label width and label place") {
    const RECT screen{0, 0, 1920, 1080};
    tagSelectionInsets in;
    in.left = 100;
    in.top = 21;
    in.right = 454;
    in.bottom = 291;
    CHECK(SelectionSizeText(screen, in) == L"1366 x 768");
    CHECK(SizeLabelWidth(10) == 65);
    CHECK(SizeLabelWidth(7) == 46);
    struct Case {
        int top;
        int y;
    };
    const Case cases[] = {{21, -1}, {20, 22}, {0, 2}, {300, 278}};
    for (const Case& c : cases) {
        in.top = c.top;
        const POINT o = SizeLabelOrigin(screen, in);
        CHECK(o.x == 102);
        CHECK(o.y == c.y);
    }
}

// Here the label must land on the monitor holding the corner. At top 605 the spot 22 above falls
// in the gap, so the label goes inside at 607. A corner at 500,300 lies in the gap and moves to
// the left monitor's top, y 600. Near 2304 the label's right end is held at the edge.
TEST_CASE("on several monitors the size label stays on the monitor of the selection's corner") {
    // Window pixels of the three monitors above: the left one at 0,600, the primary at 1024,600,
    // the upper one at 1024,0; the gap above the left monitor shows nothing.
    const RECT screen{0, 0, 2304, 1400};
    const std::vector<RECT> three{RECT{1024, 600, 2304, 1400}, RECT{0, 600, 1024, 1368},
                                  RECT{1024, 0, 1824, 600}};
    struct Case {
        const char* name;
        int left, top;
        POINT origin;
    };
    const Case cases[] = {
        {"room above on the primary", 1100, 700, {1102, 678}},
        {"top of the left monitor: inside, not in the gap", 100, 605, {102, 607}},
        {"corner in the gap: on the nearest monitor", 500, 300, {502, 600}},
        {"right edge of the primary", 2290, 700, {2304 - SizeLabelWidth(11), 678}},
        {"top of the upper monitor", 1500, 0, {1502, 2}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        tagSelectionInsets in;
        in.left = c.left;
        in.top = c.top;
        in.right = 10;
        in.bottom = 10;
        const POINT o = SizeLabelOrigin(screen, in, three);
        INFO(o.x, ",", o.y);
        CHECK(o.x == c.origin.x);
        CHECK(o.y == c.origin.y);
    }
}

// Hexadecimal uses two uppercase digits for each channel, keeping a leading zero: 0x05 is written
// 05.
TEST_CASE("colour text in decimal and, with Ctrl, hexadecimal") {
    struct Case {
        COLORREF pixel;
        bool hex;
        const wchar_t* want;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), false, L"RGB:(255,0,0)"},
        {RGB(255, 0, 0), true, L"RGB:#FF0000"},
        {RGB(0x12, 0xAB, 0x05), true, L"RGB:#12AB05"},
        {RGB(0, 0, 0), false, L"RGB:(0,0,0)"},
    };
    for (const Case& c : cases)
        CHECK(PixelColourText(c.pixel, c.hex) == c.want);
}

// The clipboard text has no "RGB:" prefix and no parentheses. Decimal channels are joined by a
// comma and a space: 0x12,0xAB,0x05 gives 18, 171, 5.
TEST_CASE("the copied colour text follows the panel's notation") {
    struct Case {
        COLORREF pixel;
        bool hex;
        const wchar_t* want;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), false, L"255, 0, 0"},     {RGB(255, 0, 0), true, L"#FF0000"},
        {RGB(0x12, 0xAB, 0x05), true, L"#12AB05"}, {RGB(0x12, 0xAB, 0x05), false, L"18, 171, 5"},
        {RGB(0, 0, 0), false, L"0, 0, 0"},         {RGB(0xFF, 0xFF, 0xFF), true, L"#FFFFFF"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pixel);
        CHECK(ColourClipboardText(c.pixel, c.hex) == c.want);
    }
}
