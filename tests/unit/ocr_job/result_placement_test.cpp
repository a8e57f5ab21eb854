// The result window's size, place and picture view for selections of several sizes.
#include <doctest.h>

#include "capturo/ocr/ResultPlacement.h"

TEST_CASE(
    "the result window fits the picture plus its panel and title, centred, 80 pixels inside the screen") {
    struct {
        const char* name;
        int w, h, cxF, cyF;
        int x, y, width, height;
    } cases[] = {
        {"10 x 10 selection", 10, 10, 1920, 1050, 855, 505, 210, 40},
        {"full-screen selection", 1920, 1080, 1920, 1050, 40, 40, 1840, 970},
        {"odd remainders truncate", 101, 7, 1920, 1050, 809, 506, 301, 37},
        {"wide and flat: only the width is cut", 3000, 20, 1920, 1050, 40, 500, 1840, 50},
        {"narrow and tall: only the height is cut", 20, 2000, 1920, 1050, 850, 40, 220, 970},
        {"empty selection", 0, 0, 1920, 1050, 860, 510, 200, 30},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        const tagResultPlacement p = PlaceResultWindow(c.w, c.h, c.cxF, c.cyF);
        CHECK(p.x == c.x);
        CHECK(p.y == c.y);
        CHECK(p.width == c.width);
        CHECK(p.height == c.height);
        CHECK(p.pictureView.left == 0);
        CHECK(p.pictureView.top == 0);
        CHECK(p.pictureView.right == c.width - 200);
        CHECK(p.pictureView.bottom == c.height - 30);
    }
}
