// Pure geometry of the selection and its frame (no window, no GDI).
#include "capturo/app/SelectionGeometry.h"

#include <algorithm>

namespace {

constexpr int kEdgePriorityDistance = 20; // a frame edge this close to the screen's wins over corners
// This is the margin that KeepClearOfItems leaves between each selection edge and the annotations'
// bounds.
constexpr int kItemClearance = 3;

// The test is half-open: a point on the right or bottom edge is outside.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Each inset is clamped at 0, so a point beyond the screen is cut to its edge. With a screen
// spanning 0..1920, x = 2000 and ax = 100 give left 100 and right max(0, -80) = 0.
void SpanX(tagSelectionInsets& out, const RECT& screen, int x, int ax) {
    out.left = std::max(0, std::min(x, ax) - static_cast<int>(screen.left));
    out.right = std::max(0, static_cast<int>(screen.right) - std::max(x, ax));
}

void SpanY(tagSelectionInsets& out, const RECT& screen, int y, int ay) {
    out.top = std::max(0, std::min(y, ay) - static_cast<int>(screen.top));
    out.bottom = std::max(0, static_cast<int>(screen.bottom) - std::max(y, ay));
}

} // namespace

// Nothing is normalised here: insets whose sum exceeds the screen's size give an inverted
// rectangle.
RECT SelectionRectFromInsets(const RECT& screen, const tagSelectionInsets& in) {
    return RECT{screen.left + in.left, screen.top + in.top, screen.right - in.right,
                screen.bottom - in.bottom};
}

tagSelectionInsets InsetsFromRect(const RECT& screen, const RECT& r) {
    tagSelectionInsets out;
    out.left = std::max(0, static_cast<int>(r.left - screen.left));
    out.top = std::max(0, static_cast<int>(r.top - screen.top));
    out.right = std::max(0, static_cast<int>(screen.right - r.right));
    out.bottom = std::max(0, static_cast<int>(screen.bottom - r.bottom));
    return out;
}

tagSelectionInsets InsetsSpanning(const RECT& screen, POINT a, POINT b) {
    tagSelectionInsets out;
    SpanX(out, screen, a.x, b.x);
    SpanY(out, screen, a.y, b.y);
    return out;
}

RECT GrowRect(const RECT& r, int by) {
    return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool IsResizeCode(int code) {
    return code >= kHitTopLeft && code <= kHitBottomRight && code != kHitMove;
}

// The half-size is computed in integers. For example, inset 4 gives h = 10. Corner handles are 2h
// squares centred on the corners. Edge handles are only h wide along the edge and start at the
// midpoint, so they extend right of cx or below cy.
RECT GetHandleRect(const RECT& f, int inset, int index) {
    const int cx = (f.left + f.right) / 2;
    const int cy = (f.top + f.bottom) / 2;
    const int h = (5 * inset) / 2;
    switch (index) {
    case kHitTopLeft:
        return RECT{f.left - h, f.top - h, f.left + h, f.top + h};
    case kHitTop:
        return RECT{cx, f.top - h, cx + h, f.top + h};
    case kHitTopRight:
        return RECT{f.right - h, f.top - h, f.right + h, f.top + h};
    case kHitLeft:
        return RECT{f.left - h, cy, f.left + h, cy + h};
    case kHitRight:
        return RECT{f.right - h, cy, f.right + h, cy + h};
    case kHitBottomLeft:
        return RECT{f.left - h, f.bottom - h, f.left + h, f.bottom + h};
    case kHitBottom:
        return RECT{cx, f.bottom - h, cx + h, f.bottom + h};
    case kHitBottomRight:
        return RECT{f.right - h, f.bottom - h, f.right + h, f.bottom + h};
    default:
        return RECT{0, 0, 0, 0};
    }
}

tagFrameHit HitTestFrame(const RECT& f, int inset, const RECT& screen, POINT p, bool toolActive) {
    int code = kHitNone;
    // The scan runs from 8 down to 0 and stops at the first hit, so where handles overlap on a
    // small frame, the higher index wins; bottom-right beats top-left.
    for (int n = kHitBottomRight; n >= kHitTopLeft; --n) {
        if (n != kHitMove && Contains(GetHandleRect(f, inset, n), p)) {
            code = n;
            break;
        }
    }
    // The bands are 2 * inset wide and lie just inside each frame edge.
    const int w = 2 * inset;
    struct Band {
        RECT rect;
        bool nearScreenEdge;
        int code;
    };
    const Band bands[] = {
        {RECT{f.left, f.bottom - w, f.right, f.bottom}, screen.bottom - f.bottom < kEdgePriorityDistance,
         kHitBottom},
        {RECT{f.right - w, f.top, f.right, f.bottom}, screen.right - f.right < kEdgePriorityDistance,
         kHitRight},
        {RECT{f.left, f.top, f.left + w, f.bottom}, f.left - screen.left < kEdgePriorityDistance, kHitLeft},
        {RECT{f.left, f.top, f.right, f.top + w}, f.top - screen.top < kEdgePriorityDistance, kHitTop},
    };
    for (const Band& band : bands) {
        // A band replaces a handle hit only when its edge is within 20 px of the screen edge.
        // Later bands override earlier ones, so at overlaps top beats left, left beats right, and
        // right beats bottom. For example, a frame top 10 px below the screen top turns a top-left
        // corner hit into kHitTop.
        if ((code < 0 || band.nearScreenEdge) && Contains(band.rect, p)) code = band.code;
    }
    // The cursors are indexed by hit code 0..8, row by row; index 4 is the interior.
    static const LPCWSTR cursors[] = {IDC_SIZENWSE, IDC_SIZENS,   IDC_SIZENESW, IDC_SIZEWE,  IDC_SIZEALL,
                                      IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS,   IDC_SIZENWSE};
    // Any point that is in no handle and no band, whether inside the frame or not, counts as the
    // interior.
    if (code < 0) return toolActive ? tagFrameHit{kHitNone, IDC_CROSS} : tagFrameHit{kHitMove, IDC_SIZEALL};
    return tagFrameHit{code, cursors[code]};
}

// Edge parts use the same anchor as an adjacent corner: the opposite corner for top and left, and
// so on. The default case covers kHitBottomRight and any other code, and gives the top-left
// corner.
POINT AnchorForHit(int code, const RECT& sel) {
    switch (code) {
    case kHitTopLeft:
    case kHitTop:
    case kHitLeft:
        return POINT{sel.right, sel.bottom};
    case kHitTopRight:
    case kHitRight:
        return POINT{sel.left, sel.bottom};
    case kHitBottomLeft:
    case kHitBottom:
        return POINT{sel.right, sel.top};
    default:
        return POINT{sel.left, sel.top};
    }
}

tagSelectionInsets ResizeSelection(const tagSelectionInsets& current, int code, POINT p, POINT anchor,
                                   const RECT& screen) {
    tagSelectionInsets out = current;
    // Corners span both axes and side edges span one. kHitMove, kHitNone and other codes return
    // the insets unchanged.
    const bool corner =
        code == kHitTopLeft || code == kHitTopRight || code == kHitBottomLeft || code == kHitBottomRight;
    if (corner || code == kHitLeft || code == kHitRight) SpanX(out, screen, p.x, anchor.x);
    if (corner || code == kHitTop || code == kHitBottom) SpanY(out, screen, p.y, anchor.y);
    return out;
}

tagSelectionInsets MoveSelection(const tagSelectionInsets& current, int dx, int dy) {
    tagSelectionInsets out = current;
    // The axes are checked separately. For example, with left 5 and dx -10, x stays put while y
    // still moves.
    if (out.left + dx >= 0 && out.right - dx >= 0) {
        out.left += dx;
        out.right -= dx;
    }
    if (out.top + dy >= 0 && out.bottom - dy >= 0) {
        out.top += dy;
        out.bottom -= dy;
    }
    return out;
}

RECT KeepClearOfItems(RECT s, const RECT& b) {
    // An edge is pushed outward whenever it lies within 3 px of the items' bounds or inside them.
    // For example, b.left 100 and s.left 98 give 98 + 3 >= 100, so left becomes 97.
    if (s.left + kItemClearance >= b.left) s.left = b.left - kItemClearance;
    if (s.top + kItemClearance >= b.top) s.top = b.top - kItemClearance;
    if (s.right - kItemClearance <= b.right) s.right = b.right + kItemClearance;
    if (s.bottom - kItemClearance <= b.bottom) s.bottom = b.bottom + kItemClearance;
    return s;
}

tagSelectionInsets KeyStepSelection(const tagSelectionInsets& current, const RECT& screen, int dx, int dy,
                                    bool resize, bool toolActive, const RECT& itemsBounds) {
    if (!resize) {
        const tagSelectionInsets moved = MoveSelection(current, dx, dy);
        if (!toolActive) return moved;
        const RECT sel = SelectionRectFromInsets(screen, moved);
        const RECT kept = KeepClearOfItems(sel, itemsBounds);
        // If any edge had to be pushed, the move is dropped and the current insets are kept.
        return EqualRect(&sel, &kept) ? moved : current;
    }
    const RECT sel = SelectionRectFromInsets(screen, current);
    // Only the bottom-right corner moves, and AnchorForHit pins the top-left.
    const POINT corner{sel.right + dx, sel.bottom + dy};
    const tagSelectionInsets resized =
        ResizeSelection(current, kHitBottomRight, corner, AnchorForHit(kHitBottomRight, sel), screen);
    if (!toolActive) return resized;
    const RECT kept = KeepClearOfItems(SelectionRectFromInsets(screen, resized), itemsBounds);
    tagSelectionInsets out;
    // The insets are subtracted directly instead of through InsetsFromRect, so an edge pushed past
    // the screen gives a negative inset.
    out.left = kept.left - screen.left;
    out.top = kept.top - screen.top;
    out.right = screen.right - kept.right;
    out.bottom = screen.bottom - kept.bottom;
    return out;
}
