// The result windows' geometry (see the header).
#include "capturo/ocr/ResultLayout.h"

// Only a picture larger than the free area in some direction shrinks, and the smaller of the two
// ratios wins so that both sides fit. Example: 1000×500 in a 1000×600 window leaves 800×570, so zx
// is 0.8 and zy is 1.0. That gives zoom 0.8 and a view of 800×400.
tagPictureFit FitPictureInWindow(int width, int height, int windowWidth, int windowHeight) {
    tagPictureFit fit;
    const int availW = windowWidth - kSidePanelWidth;
    const int availH = windowHeight - kTitleBarHeight;
    int viewW = width;
    int viewH = height;
    if (width > availW || height > availH) {
        const double zx = width > availW ? double(availW) / width : 1.0;
        const double zy = height > availH ? double(availH) / height : 1.0;
        if (zy > zx) {
            fit.zoom = zx;
            viewW = availW;
            viewH = int(height * zx + 0.5);
        } else {
            fit.zoom = zy;
            viewH = availH;
            viewW = int(width * zy + 0.5);
        }
    }
    // Leftover space is split evenly, with integer halves. In the example above the view starts at
    // (0, 85).
    const int left = (availW - viewW) / 2;
    const int top = (availH - viewH) / 2;
    fit.view = RECT{left, top, left + viewW, top + viewH};
    return fit;
}

int RoundScaled(double value) {
    return int(value + 0.5);
}

RECT ScaleBox(const RECT& box, double zoom) {
    return RECT{RoundScaled(box.left * zoom), RoundScaled(box.top * zoom), RoundScaled(box.right * zoom),
                RoundScaled(box.bottom * zoom)};
}

std::vector<int> BlocksUnderPoint(const std::vector<RECT>& boxes, double zoom, POINT p) {
    std::vector<int> hits;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const RECT r = ScaleBox(boxes[i], zoom);
        // Overlapping boxes all report a hit, so the result can hold several numbers, counted from
        // 1 rather than from the index.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) hits.push_back(int(i) + 1);
    }
    return hits;
}

int RowHeightForLines(int lineCount) {
    return 24 * lineCount + 6;
}

std::vector<int> RowOffsets(const std::vector<int>& heights) {
    std::vector<int> offsets;
    offsets.reserve(heights.size() + 1);
    int offset = 0;
    for (int h : heights) {
        offsets.push_back(offset);
        offset += h;
    }
    offsets.push_back(offset);
    return offsets;
}

int ProvisionalRowHeight(int endY) {
    // endY 450 gives 2 blocks and a height of 2 × 23 + 30 = 76. Any endY below 200, including a
    // negative one, gives 30.
    const int blocks = endY / 200;
    return blocks >= 1 ? blocks * 23 + 30 : 30;
}

POINT BadgeAnchor(POINT origin, POINT badge) {
    // A badge within 20 pixels of the top is anchored as if at 30, which puts it 10 pixels below
    // the origin. A badge at 50 lands at origin.y + 30.
    const int y = badge.y < 20 ? 30 : badge.y;
    return POINT{origin.x + badge.x, origin.y + y - 20};
}

const wchar_t* BadgeImageForLength(size_t length) {
    if (length <= 1) return L"redorder1.png";
    if (length == 2) return L"redorder2.png";
    return L"redorder3.png";
}

RECT FloatingTextRect(int x, int y, int width, int height, int windowHeight) {
    // 5 pixels of margin on three sides and 25 below. Example: y 500, height 100 and window height
    // 600 give a bottom of 625. The rectangle then moves up 25, to top 470 and bottom 600.
    RECT r{x - 5, y - 5, x + width + 5, y + height + 25};
    if (r.bottom > windowHeight) {
        r.top -= r.bottom - windowHeight;
        r.bottom = windowHeight;
    }
    return r;
}
