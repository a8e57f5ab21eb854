// Toolbar and panel rectangles, on one screen or per monitor.
#include "capturo/annotate/ToolbarLayout.h"

#include <algorithm>

#include "capturo/annotate/ScreenGeometry.h"

namespace {

// Both the width (332 - 2) and the height (32 - 6) of each case below come to kToolbarSize, 330 x
// 26. For example, a selection ending at bottom 500 in an area ending at 540 leaves 40 pixels, at
// least kToolbarRoom, so the toolbar spans rows 506 to 532.
RECT RectAt(LONG x, LONG y, SIZE size) {
    return RECT{x, y, x + size.cx, y + size.cy};
}

// The toolbar's rule over the room that `area` leaves above and below `selection`.
RECT ToolbarByRoom(const RECT& selection, const RECT& area) {
    const LONG spaceBelow = area.bottom - selection.bottom;
    const LONG spaceAbove = selection.top - area.top;
    if (spaceBelow >= kToolbarRoom) {
        return RECT{selection.right - 332, selection.bottom + 6, selection.right - 2, selection.bottom + 32};
    }
    if (spaceAbove >= kToolbarRoom) {
        return RECT{selection.right - 332, selection.top - 32, selection.right - 2, selection.top - 6};
    }
    // The inside case sits 8 pixels from the right edge and 10 below the top, so it stays within
    // the frame's handles.
    return RECT{selection.right - 338, selection.top + 10, selection.right - 8, selection.top + 36};
}

// Disjoint rectangles give right < left or bottom < top, which IsEmpty below reports as empty.
RECT Intersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

RECT GetToolbarRect(const RECT& selection, const std::vector<RECT>& areas) {
    // With no areas the selection serves as its own area, so both rooms are 0, less than
    // kToolbarRoom, and the toolbar goes inside the selection.
    if (areas.size() <= 1) return ToolbarByRoom(selection, areas.empty() ? selection : areas.front());
    // Right and bottom edges are excluded, so (right - 1, bottom - 1) is the last pixel the
    // selection holds.
    const RECT area = AreaAt(areas, POINT{selection.right - 1, selection.bottom - 1});
    const RECT part = Intersection(selection, area);
    // When the selection has no part on that monitor, the room is read around the whole selection
    // instead.
    return MoveInto(ToolbarByRoom(IsEmpty(part) ? selection : part, area), area);
}

tagPanelLayout ComputePanelLayout(const RECT& toolbar, int32_t kind, const std::vector<RECT>& areas) {
    tagPanelLayout layout{};
    layout.fontPanel = (kind == kKindText);
    const SIZE first = layout.fontPanel ? kFontSizePanelSize : kPenSizePanelSize;
    LONG x0 = toolbar.left;
    // Two pixels below the toolbar's bottom; a toolbar at top 506 puts the row at 534.
    LONG y0 = toolbar.top + 2 + kToolbarSize.cy;
    if (areas.size() > 1) {
        const RECT area = AreaOf(areas, toolbar);
        // Flipped above, the row's bottom lies 2 pixels over the toolbar's top.
        if (y0 + first.cy > area.bottom) y0 = toolbar.top - 2 - first.cy;
        // The whole row, both panels together, is moved into the area, and only its new left edge
        // is kept, so the two panels move as one while y0 stays.
        x0 = MoveInto(RectAt(x0, y0, SIZE{first.cx + kColorPanelSize.cx, first.cy}), area).left;
    }
    layout.firstPanel = RectAt(x0, y0, first);
    layout.colorPanel = RectAt(x0 + first.cx, y0, SIZE{kColorPanelSize.cx, first.cy});
    layout.panelRect = RECT{layout.firstPanel.left, layout.firstPanel.top, layout.colorPanel.right,
                            layout.firstPanel.bottom};
    return layout;
}
