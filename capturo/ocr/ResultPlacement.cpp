// The result window's size and place; integer halves truncate toward zero.
#include "capturo/ocr/ResultPlacement.h"

#include <algorithm>

tagResultPlacement PlaceResultWindow(int pictureWidth, int pictureHeight, const RECT& area) {
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    tagResultPlacement p;
    // Each side is capped 80 pixels short of the area. A 1500-pixel-wide picture on a 1600-wide
    // area asks for 1700 and gets 1520, leaving a picture view 1320 wide.
    p.width = std::min(pictureWidth + kResultSidePanelWidth, areaWidth - kResultScreenMargin);
    p.height = std::min(pictureHeight + kResultTitleHeight, areaHeight - kResultScreenMargin);
    const POINT corner = CentreInArea(p.width, p.height, area);
    p.x = corner.x;
    p.y = corner.y;
    p.pictureView = RECT{0, 0, p.width - kResultSidePanelWidth, p.height - kResultTitleHeight};
    return p;
}

POINT CentreInArea(int width, int height, const RECT& area) {
    // A window larger than the area gets a corner above or left of the area's origin.
    return POINT{area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2};
}
