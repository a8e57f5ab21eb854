// Text box placement and growth rules.
#include "capturo/annotate/TextBoxGeometry.h"

#include <algorithm>

RECT TrackTextRect(POINT dragStart, POINT p) {
    return RECT{std::min(dragStart.x, p.x), std::min(dragStart.y, p.y), std::max(dragStart.x, p.x),
                std::max(dragStart.y, p.y)};
}

// A click without a drag drops the tracked rectangle and starts from the bare point, which the
// minimum size then opens up.
RECT OpenTextRect(RECT r, POINT dragStart, POINT dragEnd, const RECT& selection) {
    if (dragEnd.x == dragStart.x && dragEnd.y == dragStart.y) {
        r = RECT{dragStart.x, dragStart.y, dragStart.x, dragStart.y};
    }
    if (r.right - r.left < kTextBoxMinWidth) r.right = r.left + kTextBoxMinWidth;
    if (r.bottom - r.top < kTextBoxMinHeight) r.bottom = r.top + kTextBoxMinHeight;
    const LONG w = r.right - r.left;
    const LONG h = r.bottom - r.top;
    // A box that passes the selection's right or bottom edge flips to the other side of its start
    // edge, keeping its size. Its left and top edges are not tested against the selection.
    if (r.right > selection.right) {
        r.right = r.left;
        r.left -= w;
    }
    if (r.bottom > selection.bottom) {
        r.bottom = r.top;
        r.top -= h;
    }
    return r;
}

namespace {

void GrowEdges(const tagTextGrowthInput& in, RECT& r) {
    // An edge grows by g once the caret comes within g of it. When the growth would pass the
    // selection, the edge stops at the selection's edge instead.
    const int g = in.comboSize + 10;
    if (r.right + g > in.selection.right) {
        r.right = in.selection.right;
    } else if (in.caret.x + g >= r.right) {
        r.right += g;
    }
    if (r.bottom + g > in.selection.bottom) {
        r.bottom = in.selection.bottom;
    } else if (in.caret.y + g >= r.bottom) {
        r.bottom += g;
    }
}

void ShrinkEdges(const tagTextGrowthInput& in, RECT& r) {
    // A single line narrows by half of fontIndex. With several lines, the bottom rises by 30 only
    // while the caret stays more than 60 above it.
    if (in.lineCount <= 1) {
        r.right -= in.fontIndex / 2;
    } else if (in.caret.y + 60 < r.bottom) {
        r.bottom -= 30;
    }
}

} // namespace

tagTextGrowth GrowTextRect(const tagTextGrowthInput& in) {
    tagTextGrowth out{in.textRect, false, false};
    // When the length is unchanged, the rectangle comes back as given, and only makeReadOnly is
    // worked out.
    if (in.length > in.lastLength) {
        out.appendLineBreak = in.caret.x + in.fontIndex > in.selection.right;
        GrowEdges(in, out.textRect);
    } else if (in.length < in.lastLength) {
        ShrinkEdges(in, out.textRect);
    }
    out.makeReadOnly = in.caret.x > in.selection.right || in.caret.y > in.selection.bottom;
    return out;
}

tagPaintItem MakeTextItem(const RECT& textRect, const RECT& inset, int fontSize, uint32_t color,
                          const std::wstring& text) {
    tagPaintItem item;
    item.kind = kKindText;
    // The stored item spans the text rectangle less the inset on each side, and its width field
    // carries the font size.
    item.startX = textRect.left + inset.left;
    item.startY = textRect.top + inset.top;
    item.endX = textRect.right - inset.right;
    item.endY = textRect.bottom - inset.bottom;
    item.width = fontSize;
    item.color = color;
    item.text = text;
    return item;
}
