// Components of the probability map, their growth into line boxes, and the tiling of big pictures.
#include "Detect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace textsight {

// Scans row by row and floods from each unseen pixel at or above the threshold over its 8
// neighbours, using an explicit stack rather than recursion. Each pixel is marked when it is
// pushed, so it is pushed once. Indices are held as int, so the map must have fewer pixels than an
// int can count.
std::vector<Component> FindComponents(const ProbabilityMap& map, float threshold) {
    std::vector<Component> found;
    std::vector<uint8_t> seen(map.p.size(), 0);
    std::vector<int> stack;
    for (int y0 = 0; y0 < map.height; ++y0)
        for (int x0 = 0; x0 < map.width; ++x0) {
            size_t start = size_t(y0) * map.width + x0;
            if (seen[start] || map.p[start] < threshold) continue;
            seen[start] = 1;
            stack.assign(1, static_cast<int>(start));
            Component c{{x0, y0, x0 + 1, y0 + 1}, 0.f, 0};
            double sum = 0;
            while (!stack.empty()) {
                int at = stack.back();
                stack.pop_back();
                int x = at % map.width, y = at / map.width;
                sum += map.p[at];
                ++c.pixels;
                c.box = {std::min(c.box.left, x), std::min(c.box.top, y), std::max(c.box.right, x + 1),
                         std::max(c.box.bottom, y + 1)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= map.width || ny >= map.height) continue;
                        size_t n = size_t(ny) * map.width + nx;
                        if (seen[n] || map.p[n] < threshold) continue;
                        seen[n] = 1;
                        stack.push_back(static_cast<int>(n));
                    }
            }
            // The seed itself is counted, so pixels is at least 1.
            c.score = static_cast<float>(sum / c.pixels);
            found.push_back(c);
        }
    return found;
}

std::vector<Box> GrowBoxes(const std::vector<Box>& raw, float ratio, int width, int height) {
    std::vector<Box> grown;
    grown.reserve(raw.size());
    for (const Box& b : raw) {
        double w = b.Width(), h = b.Height();
        double d = w * h * ratio / (2 * (w + h));
        // The nearest text above and below in the same columns limits the vertical growth, so that
        // close lines do not reach into each other.
        double gapAbove = std::numeric_limits<double>::max(), gapBelow = gapAbove;
        for (const Box& o : raw) {
            // Only boxes that share columns count; a box overlapping this one vertically is
            // neither above nor below it.
            if (&o == &b || o.right <= b.left || o.left >= b.right) continue;
            if (o.bottom <= b.top) gapAbove = std::min(gapAbove, double(b.top - o.bottom));
            if (o.top >= b.bottom) gapBelow = std::min(gapBelow, double(o.top - b.bottom));
        }
        int side = static_cast<int>(std::lround(d));
        int up = static_cast<int>(std::lround(std::min(d, gapAbove / 2)));
        int down = static_cast<int>(std::lround(std::min(d, gapBelow / 2)));
        grown.push_back(Clamped({b.left - side, b.top - up, b.right + side, b.bottom + down}, width, height));
    }
    return grown;
}

// After sorting by left edge, each box joins the first line that covers half the shorter height,
// is at most twice as tall, and lies within gapRatio times the taller height. With heights 20,
// tops 10 and 12 and the line ending at 50, a box starting at 80 has overlap 18 and gap 30 against
// a limit of 60, so it joins. There is only one pass.
std::vector<Box> JoinRowParts(std::vector<Box> boxes, float gapRatio) {
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    std::vector<Box> lines;
    for (const Box& b : boxes) {
        Box* joined = nullptr;
        for (Box& line : lines) {
            int overlap = std::min(line.bottom, b.bottom) - std::max(line.top, b.top);
            int shorter = std::min(line.Height(), b.Height()), taller = std::max(line.Height(), b.Height());
            int gap = b.left - line.right;
            if (2 * overlap >= shorter && taller <= 2 * shorter && gap <= gapRatio * taller) {
                joined = &line;
                break;
            }
        }
        if (joined)
            *joined = {joined->left, std::min(joined->top, b.top), std::max(joined->right, b.right),
                       std::max(joined->bottom, b.bottom)};
        else
            lines.push_back(b);
    }
    return lines;
}

std::vector<Box> TextBoxes(const ProbabilityMap& map, const DetectSettings& settings) {
    std::vector<Box> raw;
    for (const Component& c : FindComponents(map, settings.threshold))
        if (c.score >= settings.minScore && c.box.Width() >= settings.minSide &&
            c.box.Height() >= settings.minSide)
            raw.push_back(c.box);
    // Rows are joined before growing, so the join gap is measured between the boxes' own extents.
    return GrowBoxes(JoinRowParts(raw, settings.joinGap), settings.unclipRatio, map.width, map.height);
}

namespace {

// Starts of the tiles along one axis and the ends of what each owns.
struct Span {
    int start, length, ownStart, ownEnd;
};

// count is the fewest tiles whose stride covers the axis. tile is the smallest length that gives
// each seam `overlap`, rounded up to 32 and capped at `size`. For length 2000, size 1024 and
// overlap 64: count 3, tile 736, starts 0, 632 and 1264, and ownership switches at 684 and 1316,
// the middles of the overlaps.
std::vector<Span> PlanAxis(int length, int size, int overlap) {
    if (length <= size) return {{0, length, 0, length}};
    int stride = std::max(1, size - overlap);
    int count = (length - overlap + stride - 1) / stride;
    int tile = std::min(size, ((length + (count - 1) * overlap + count - 1) / count + 31) / 32 * 32);
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i)
        spans.push_back({static_cast<int>(int64_t(length - tile) * i / (count - 1)), tile, 0, length});
    for (int i = 1; i < count; ++i) {
        int middle = (spans[i].start + spans[i - 1].start + tile) / 2;
        spans[i - 1].ownEnd = middle;
        spans[i].ownStart = middle;
    }
    return spans;
}

} // namespace

std::vector<Tile> PlanTiles(int width, int height, int size, int overlap) {
    std::vector<Tile> tiles;
    for (const Span& row : PlanAxis(height, size, overlap))
        for (const Span& column : PlanAxis(width, size, overlap))
            tiles.push_back({{column.start, row.start, column.start + column.length, row.start + row.length},
                             {column.ownStart, row.ownStart, column.ownEnd, row.ownEnd}});
    return tiles;
}

// Walks the owned box in picture coordinates and reads the tile map at the offset from the tile's
// area; pixels the tile map does not reach keep their value. The owned ranges meet end to start
// along each axis, so each pixel is written by one tile.
void PasteTile(ProbabilityMap& whole, const ProbabilityMap& tileMap, const Tile& tile) {
    for (int y = tile.owned.top; y < tile.owned.bottom; ++y)
        for (int x = tile.owned.left; x < tile.owned.right; ++x) {
            int tx = x - tile.area.left, ty = y - tile.area.top;
            if (tx >= 0 && ty >= 0 && tx < tileMap.width && ty < tileMap.height)
                whole.At(x, y) = tileMap.At(tx, ty);
        }
}

} // namespace textsight
