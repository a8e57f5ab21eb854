// Pure layout of the magnifier panel and the size label, and the texts they show.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

#include "capturo/app/SelectionGeometry.h"

struct tagMagnifierGeometry {
    int zoomWidth = 120;
    int zoomHeight = 85;
    int panelWidth = 120;
    int panelHeight = 130;
};

// The panel sits 10 pixels right of the cursor and 30 below. With one monitor area it never flips
// near an edge (the screen cuts it off). With several it flips to the cursor's left or above it
// where it would leave the area of the cursor's monitor, so it does not land in a gap or on
// another monitor.
RECT MagnifierPanelRect(POINT cursor, const tagMagnifierGeometry& g, const std::vector<RECT>& areas);
RECT MagnifierZoomRect(const RECT& panel, const tagMagnifierGeometry& g);
// The pixels round the cursor that the zoom area enlarges (40 x 28 for the default sizes).
RECT MagnifierSourceRect(POINT cursor, const tagMagnifierGeometry& g);

// "W x H" of the selection, in physical pixels.
std::wstring SelectionSizeText(const RECT& screen, const tagSelectionInsets& insets);
// "RGB:(r,g,b)" or, while Ctrl is held, "RGB:#RRGGBB"; `pixel` is a GDI colour value.
std::wstring PixelColourText(COLORREF pixel, bool hex);
// The colour as the C key copies it: "#RRGGBB" when the panel shows hexadecimal, else "R, G, B".
std::wstring ColourClipboardText(COLORREF pixel, bool hex);

constexpr int kSizeLabelHeight = 20;
int SizeLabelWidth(size_t characters);
// Just above the selection's top-left corner, or just inside it when there is no room above. On
// several monitors (`areas`, their work areas in window pixels) the room is that of the corner's
// monitor, and the label is kept on it, so that it never lands in a gap between monitors.
POINT SizeLabelOrigin(const RECT& screen, const tagSelectionInsets& insets,
                      const std::vector<RECT>& areas = {});
