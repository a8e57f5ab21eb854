// The recursive XY cut and the row order it falls back on.
#include "Order.h"

#include <cstdlib>

namespace textsight {
namespace {

struct Band {
    int width = 0; // 0: no empty band
    int at = 0;    // a coordinate inside it
};

// The widest empty band between the boxes' extents along one axis.
Band WidestBand(const std::vector<Box>& boxes, const std::vector<int>& ids, bool acrossRows) {
    // Sorts the spans along the axis by start and sweeps with `reach`, the furthest end so far; a
    // start past reach opens a gap. For spans 0-10, 5-20 and 30-40 the only gap is 20 to 30,
    // giving width 10 at 25. The first of equal widths is kept, and ids must not be empty.
    std::vector<std::pair<int, int>> spans;
    for (int i : ids)
        spans.push_back(acrossRows ? std::make_pair(boxes[i].top, boxes[i].bottom)
                                   : std::make_pair(boxes[i].left, boxes[i].right));
    std::sort(spans.begin(), spans.end());
    Band best;
    int reach = spans.front().second;
    for (const auto& [start, end] : spans) {
        if (start > reach && start - reach > best.width) best = {start - reach, (start + reach) / 2};
        reach = std::max(reach, end);
    }
    return best;
}

// A cut down the page wins when it is at least as wide as one across, unless its two sides pair up
// row by row as a table's do; then the cut goes across, or row order is used when there is no
// across band. Each box lies wholly on one side of the band, so both halves shrink, and the left
// or upper half is read first.
void Cut(const std::vector<Box>& boxes, const std::vector<int>& ids, std::vector<int>& out) {
    if (ids.size() <= 1) {
        out.insert(out.end(), ids.begin(), ids.end());
        return;
    }
    Band across = WidestBand(boxes, ids, true), down = WidestBand(boxes, ids, false);
    std::vector<int> first, second;
    bool downCut = false;
    if (down.width > 0) {
        for (int i : ids)
            (boxes[i].right <= down.at ? first : second).push_back(i);
        downCut = !RowsAlign(boxes, first, second) && (down.width >= across.width || across.width == 0);
    }
    if (!downCut) {
        if (across.width == 0) {
            std::vector<int> rows = RowOrder(boxes, ids);
            out.insert(out.end(), rows.begin(), rows.end());
            return;
        }
        first.clear(), second.clear();
        for (int i : ids)
            (boxes[i].bottom <= across.at ? first : second).push_back(i);
    }
    Cut(boxes, first, out);
    Cut(boxes, second, out);
}

// True when box `a` has a partner in `others` whose vertical centre is close to its own.
bool HasRowPartner(const std::vector<Box>& boxes, int a, const std::vector<int>& others) {
    for (int b : others) {
        int ca = boxes[a].top + boxes[a].bottom, cb = boxes[b].top + boxes[b].bottom; // doubled centres
        int h = std::min(boxes[a].Height(), boxes[b].Height());
        // Doubled centres and the factor 10 keep this in integers: with a smaller height of 20,
        // doubled centres may differ by 12, which means the centres themselves differ by 6.
        if (std::abs(ca - cb) * 10 <= 2 * 3 * h) return true; // within 0.3 of the smaller height
    }
    return false;
}

} // namespace

bool RowsAlign(const std::vector<Box>& boxes, const std::vector<int>& left, const std::vector<int>& right) {
    if (left.empty() || right.empty()) return false;
    auto share = [&](const std::vector<int>& side, const std::vector<int>& others) {
        int n = 0;
        for (int i : side)
            n += HasRowPartner(boxes, i, others);
        // At least half of each side must have a partner; 2 of 3 boxes is enough.
        return 2 * n >= static_cast<int>(side.size());
    };
    return share(left, right) && share(right, left);
}

std::vector<int> RowOrder(const std::vector<Box>& boxes, std::vector<int> ids) {
    std::sort(ids.begin(), ids.end(),
              [&](int a, int b) { return boxes[a].top + boxes[a].bottom < boxes[b].top + boxes[b].bottom; });
    std::vector<int> out;
    // Each row starts at the highest remaining centre and takes boxes while their doubled centres
    // differ from the lead's by no more than the smaller height. Comparing with the lead, not the
    // last box taken, keeps a row from drifting downward.
    for (size_t i = 0; i < ids.size();) {
        const Box& lead = boxes[ids[i]];
        size_t j = i + 1;
        while (j < ids.size()) {
            const Box& b = boxes[ids[j]];
            int h = std::min(lead.Height(), b.Height());
            if ((b.top + b.bottom) - (lead.top + lead.bottom) > h) break; // centres more than h/2 apart
            ++j;
        }
        std::sort(ids.begin() + i, ids.begin() + j,
                  [&](int a, int b) { return boxes[a].left < boxes[b].left; });
        out.insert(out.end(), ids.begin() + i, ids.begin() + j);
        i = j;
    }
    return out;
}

std::vector<int> ReadingOrder(const std::vector<Box>& boxes) {
    std::vector<int> ids(boxes.size()), out;
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int>(i);
    if (!ids.empty()) Cut(boxes, ids, out);
    return out;
}

} // namespace textsight
