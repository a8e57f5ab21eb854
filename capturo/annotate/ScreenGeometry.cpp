// Screen <-> window mapping and the choice of a monitor's area.
#include "capturo/annotate/ScreenGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Squared distance from p to the nearest pixel of r (0 inside).
int64_t DistanceSquared(const RECT& r, POINT p) {
    // The right edge is exclusive, so a point at x = r.right is one column past the last pixel
    // r.right - 1 and gets dx 1. For example, with r spanning 0..10 and p.x 12, dx is 12 - 10 + 1
    // = 3, the distance to pixel 9.
    const int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// Gives zero when the rectangles only touch or are apart. Widths go through int64_t so the product
// cannot overflow LONG.
int64_t OverlapArea(const RECT& a, const RECT& b) {
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

// With the origin at (-1920, 0), the screen point (-1900, 5) maps to (20, 5) in the window.
POINT CScreenMapping::ToWindow(POINT p) const {
    return POINT{p.x - origin_.x, p.y - origin_.y};
}

RECT CScreenMapping::ToWindow(const RECT& r) const {
    return RECT{r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

std::vector<RECT> CScreenMapping::ToWindow(const std::vector<RECT>& rects) const {
    std::vector<RECT> out;
    out.reserve(rects.size());
    for (const RECT& r : rects)
        out.push_back(ToWindow(r));
    return out;
}

POINT CScreenMapping::ToScreen(POINT p) const {
    return POINT{p.x + origin_.x, p.y + origin_.y};
}

RECT CScreenMapping::ToScreen(const RECT& r) const {
    return RECT{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y};
}

// Any area that holds p scores 0. The strict "<" keeps the first of equal areas, so the first area
// holding p wins. An empty list returns the zeroed RECT.
RECT AreaAt(const std::vector<RECT>& areas, POINT p) {
    RECT best{};
    int64_t bestDistance = INT64_MAX;
    for (const RECT& area : areas) {
        const int64_t d = DistanceSquared(area, p);
        if (d < bestDistance) {
            best = area;
            bestDistance = d;
        }
    }
    return best;
}

RECT AreaOf(const std::vector<RECT>& areas, const RECT& r) {
    RECT best{};
    int64_t bestOverlap = 0;
    for (const RECT& area : areas) {
        const int64_t overlap = OverlapArea(area, r);
        // The count starts at 0, so an area that only touches r is never picked, and on a tie the
        // first area wins.
        if (overlap > bestOverlap) {
            best = area;
            bestOverlap = overlap;
        }
    }
    if (bestOverlap > 0) return best;
    // There is no overlap at all, so this falls back to the area nearest r's centre, with the
    // integer division rounding toward zero.
    return AreaAt(areas, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

RECT MoveInto(const RECT& r, const RECT& area) {
    LONG dx = 0, dy = 0;
    if (r.right > area.right) dx = area.right - r.right;
    // The left and top tests run after the right and bottom ones and override them. For example, r
    // 0..300 in area 50..250 first gets dx -50, then dx 50, giving 50..350.
    if (r.left + dx < area.left) dx = area.left - r.left;
    if (r.bottom > area.bottom) dy = area.bottom - r.bottom;
    if (r.top + dy < area.top) dy = area.top - r.top;
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
