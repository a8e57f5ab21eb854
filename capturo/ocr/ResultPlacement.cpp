// The result window's size and place; integer halves truncate toward zero.
#include "capturo/ocr/ResultPlacement.h"

#include <algorithm>

tagResultPlacement PlaceResultWindow(int pictureWidth, int pictureHeight, int fullWidth, int fullHeight) {
    tagResultPlacement p;
    p.width = std::min(pictureWidth + kResultSidePanelWidth, fullWidth - kResultScreenMargin);
    p.height = std::min(pictureHeight + kResultTitleHeight, fullHeight - kResultScreenMargin);
    p.x = (fullWidth - p.width) / 2;
    p.y = (fullHeight - p.height) / 2;
    p.pictureView = RECT{0, 0, p.width - kResultSidePanelWidth, p.height - kResultTitleHeight};
    return p;
}
