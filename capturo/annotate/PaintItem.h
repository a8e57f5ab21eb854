// One annotation item (tagPaintItem), the kinds of items, and the bounds of a list of items.
// Coordinates are window pixels of the full-screen capture window (equal to screen pixels).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capturo/annotate/PaintKind.h"

// For shapes start and end are the unordered drag points; for text they are an ordered
// rectangle (left, top, right, bottom). An item is a value: copies own their text and points.
struct tagPaintItem {
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int32_t kind = kKindNone;
    int32_t width = 0;  // pen width; for text the font size in pixels
    uint32_t color = 0; // 0xAARRGGBB
    std::wstring text;
    std::vector<POINT> points; // brush samples in the order recorded
};

using PaintItemList = std::vector<tagPaintItem>;

struct tagItemsBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

// Starts from the screen's far edges, so an empty list puts no limit on the selection frame.
// Brush items count every sample, other items both end points; pen width and text extent do not.
tagItemsBounds GetItemsBounds(const PaintItemList& items, const RECT& screen);
