// Where the toolbar and the style panels go around the selection, and their hit test.
#pragma once

#include <windows.h>

#include <vector>

#include "capturo/annotate/PaintItem.h"

// Fixed sizes of the toolbar and the panels in the skin.
inline constexpr SIZE kToolbarSize{330, 26};
inline constexpr SIZE kPenSizePanelSize{82, 38};
inline constexpr SIZE kFontSizePanelSize{85, 38};
inline constexpr SIZE kColorPanelSize{168, 38};
// Room needed beside the selection for the toolbar to sit outside it.
inline constexpr int kToolbarRoom = 32;

// Below the selection if 32 pixels are free under it, else above it, else inside at its top
// right; right-aligned near the selection's right edge. `areas` are the monitors' areas in the
// selection's coordinates. With one area (a one-monitor desktop: the screen) the rule reads the
// room in it and the toolbar is never clamped. With several, the rule reads the room in the area
// of the monitor that holds the selection's bottom-right corner, for the part of the selection
// on that monitor, and the toolbar is moved inside that area, so it never lies in a gap between
// monitors or on another monitor.
RECT GetToolbarRect(const RECT& selection, const std::vector<RECT>& areas);

struct tagPanelLayout {
    bool fontPanel;  // the first panel is the font-size panel (text tool), else pen size
    RECT firstPanel; // pen-size or font-size panel
    RECT colorPanel;
    RECT panelRect; // area covered by both
};

// The panel row sits 2 pixels under the toolbar rectangle, wherever the toolbar is. With
// several monitor areas it stays on the toolbar's monitor: above the toolbar when there is no
// room under it, and moved sideways inside the area.
tagPanelLayout ComputePanelLayout(const RECT& toolbar, int32_t kind, const std::vector<RECT>& areas);

// Rectangles include their left and top edges and exclude the right and bottom ones.
inline bool RectContains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
