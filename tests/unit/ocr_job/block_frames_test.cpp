// Block frames drawn into real bitmaps through GDI+ and GDI: the exact pixels of one frame,
// several frames, and frames at the picture's edge.
#include <doctest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../annotate/gdiplus_fixture.h"
#include "capturo/ocr/BlockFrames.h"

namespace {

// Colours compared with pixels read back from the canvas as 0xRRGGBB. The paper also fills each
// new canvas, so any pixel still equal to kPaper was left untouched by the drawing.
constexpr uint32_t kPaper = 0x204060;
constexpr uint32_t kLine = 0xFF7F7D; // 0xRRGGBB as read back
// kCorner differs from kLine, so CountPixels can tell the diagonal corner pixels apart from the
// side pixels.
constexpr uint32_t kCorner = 0xFF7F7C;

struct tagPixel {
    int x, y;
    uint32_t rgb;
};

// The pixels of one frame as the drawing is meant to come out: the four sides between their
// ends, inclusive, and one pixel inside each corner.
std::vector<tagPixel> FramePixels(const RECT& b) {
    // Each side skips the two pixels at each of its ends, which are left to the cut corners. For
    // the box 10,10,30,20 the top run is x = 12..28 (17 pixels) and the left run is y = 12..18 (7
    // pixels). The diagonal pixels sit at 11,11, 29,11, 11,19 and 29,19.
    std::vector<tagPixel> out;
    for (int x = b.left + 2; x <= b.right - 2; ++x) {
        out.push_back({x, b.top, kLine});
        out.push_back({x, b.bottom, kLine});
    }
    for (int y = b.top + 2; y <= b.bottom - 2; ++y) {
        out.push_back({b.left, y, kLine});
        out.push_back({b.right, y, kLine});
    }
    for (const POINT& p : {POINT{b.left + 1, b.top + 1}, POINT{b.right - 1, b.top + 1},
                           POINT{b.left + 1, b.bottom - 1}, POINT{b.right - 1, b.bottom - 1}})
        out.push_back({static_cast<int>(p.x), static_cast<int>(p.y), kCorner});
    return out;
}

// The paper with the frames laid on it in order, cut at the picture's edges.
std::vector<uint32_t> Expected(int width, int height, const std::vector<RECT>& boxes) {
    // Pixels are stored row by row at index y * width + x, the same order FirstDifference decodes.
    // Later boxes overwrite earlier ones, as drawing order does where boxes overlap. Points
    // outside 0..width-1 and 0..height-1 are dropped, so the box 0,0,40,30 on a 40 x 30 picture
    // loses its right side at x = 40 and its bottom at y = 30.
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, kPaper);
    for (const RECT& box : boxes)
        for (const tagPixel& p : FramePixels(box))
            if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height)
                out[static_cast<size_t>(p.y) * width + p.x] = p.rgb;
    return out;
}

std::vector<uint32_t> Drawn(int width, int height, const std::vector<RECT>& boxes) {
    // GDI+ is set up before the canvas is made. Each call draws on a fresh paper canvas and
    // returns all of its pixels, so the result can be compared with Expected as a whole picture.
    TestGdiplus::Ensure();
    DibCanvas canvas(width, height, kPaper);
    DrawBlockFramesInto(canvas.Bitmap(), nullptr, boxes);
    return canvas.Pixels();
}

// The first differing pixel, for a readable failure.
std::string FirstDifference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int width) {
    // The loop stops at the shorter vector. When all compared pixels are equal, the result is
    // empty only if the sizes also match, so a short result still fails the == "" check. The index
    // splits into x = i % width and y = i / width; for example, i = 85 on a width of 40 gives 5,2.
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %d,%d: %06X, expected %06X", static_cast<int>(i % width),
                          static_cast<int>(i / width), got[i], want[i]);
            return text;
        }
    return got.size() == want.size() ? "" : "sizes differ";
}

} // namespace

// Every pixel of each listed run is checked against its colour. Colour counts over the whole
// canvas then show that nothing outside the runs changed.
TEST_CASE("the frame of the box 10,10,30,20: four lines, cut corners, one pixel on each diagonal") {
    TestGdiplus::Ensure();
    DibCanvas canvas(40, 30, kPaper);
    DrawBlockFramesInto(canvas.Bitmap(), nullptr, {RECT{10, 10, 30, 20}});
    struct {
        const char* what;
        int x0, y0, x1, y1; // an inclusive run of pixels
        uint32_t rgb;
    } runs[] = {
        {"top line", 12, 10, 28, 10, kLine},
        {"right line", 30, 12, 30, 18, kLine},
        {"bottom line", 12, 20, 28, 20, kLine},
        {"left line", 10, 12, 10, 18, kLine},
        {"top-left corner pixel", 11, 11, 11, 11, kCorner},
        {"top-right corner pixel", 29, 11, 29, 11, kCorner},
        {"bottom-left corner pixel", 11, 19, 11, 19, kCorner},
        {"bottom-right corner pixel", 29, 19, 29, 19, kCorner},
        {"the cut corners stay paper", 10, 10, 11, 10, kPaper},
        {"the cut corners stay paper", 10, 11, 10, 11, kPaper},
        {"the cut corners stay paper", 29, 10, 30, 10, kPaper},
        {"the cut corners stay paper", 30, 11, 30, 11, kPaper},
        {"the cut corners stay paper", 10, 19, 10, 20, kPaper},
        {"the cut corners stay paper", 11, 20, 11, 20, kPaper},
        {"the cut corners stay paper", 30, 19, 30, 20, kPaper},
        {"the cut corners stay paper", 29, 20, 29, 20, kPaper},
        {"the inside stays paper", 12, 11, 28, 19, kPaper},
    };
    // INFO and CAPTURE attach the run's name and the coordinates to any failing CHECK, so the
    // exact pixel is reported.
    for (const auto& run : runs) {
        INFO(run.what);
        for (int y = run.y0; y <= run.y1; ++y)
            for (int x = run.x0; x <= run.x1; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(canvas.Pixel(x, y) == run.rgb);
            }
    }
    // 2 x 17 + 2 x 7 line pixels and 4 corner pixels; nothing else changed.
    CHECK(canvas.CountPixels(kLine) == 48);
    CHECK(canvas.CountPixels(kCorner) == 4);
    // 52 = 48 side pixels + 4 corner pixels; the rest of the 1200 pixels must still be paper.
    CHECK(canvas.CountPixels(kPaper) == 40 * 30 - 52);
}

// Each case compares the whole drawn picture with Expected, so a stray pixel anywhere fails. The
// box 5,5,10,10 has sides running only x = 7..8 and y = 7..8.
TEST_CASE("several frames, small ones and ones at the picture's edge, come out exactly") {
    struct {
        const char* name;
        int width, height;
        std::vector<RECT> boxes;
    } cases[] = {
        {"one box", 40, 30, {{10, 10, 30, 20}}},
        {"three boxes in reading order", 64, 48, {{2, 2, 30, 12}, {34, 2, 60, 12}, {2, 20, 50, 40}}},
        {"overlapping boxes: the later one is drawn over the earlier",
         40,
         40,
         {{5, 5, 25, 25}, {15, 15, 35, 35}}},
        {"a box as large as the picture: its right and bottom sides fall outside", 40, 30, {{0, 0, 40, 30}}},
        {"a box on the last row and column", 40, 30, {{20, 10, 39, 29}}},
        {"a box reaching past the picture", 40, 30, {{30, 20, 60, 50}}},
        {"a small box whose sides are two pixels long", 20, 20, {{5, 5, 10, 10}}},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        const std::vector<uint32_t> got = Drawn(c.width, c.height, c.boxes);
        const std::vector<uint32_t> want = Expected(c.width, c.height, c.boxes);
        CHECK(FirstDifference(got, want, c.width) == "");
    }
}

TEST_CASE("no blocks leave the picture as it was; no picture is passed over") {
    // An empty box list must leave all 256 pixels as paper. A null bitmap only has to make the
    // call return.
    CHECK(Drawn(16, 16, {}) == std::vector<uint32_t>(16 * 16, kPaper));
    DrawBlockFramesInto(nullptr, nullptr, {RECT{1, 1, 10, 10}});
}

// Called on a Graphics made over the canvas's device context, DrawBlockFrame gives the same 48
// side pixels as the first test but no corner pixels, so the diagonal pixel at 11,11 stays paper.
TEST_CASE("DrawBlockFrame draws the four sides only and reports success") {
    TestGdiplus::Ensure();
    DibCanvas canvas(40, 30, kPaper);
    bool drawn = false;
    DrawOn(canvas, [&](HDC dc) {
        Gdiplus::Graphics graphics(dc);
        drawn = DrawBlockFrame(graphics, RECT{10, 10, 30, 20});
    });
    CHECK(drawn);
    CHECK(canvas.CountPixels(kLine) == 48);
    CHECK(canvas.CountPixels(kCorner) == 0);
    CHECK(canvas.Pixel(11, 11) == kPaper);
}
