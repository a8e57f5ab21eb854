// Where the result window goes for a picture of a given size: the picture plus the 200-pixel side
// panel and the 30-pixel title bar, kept 80 pixels inside an area and centred on it (the
// full-screen area on one monitor, the work area of the selection's monitor on several); and
// where a window of a given size is centred on such an area (the loading window).
#pragma once

#include <windows.h>

struct tagResultPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    RECT pictureView{}; // within the window's picture area
};

inline constexpr int kResultSidePanelWidth = 200;
inline constexpr int kResultTitleHeight = 30;
inline constexpr int kResultScreenMargin = 80;

// `pictureWidth` x `pictureHeight` is the selection; `area` is in screen pixels: on a one-monitor
// desktop (0, 0, SM_CXFULLSCREEN, SM_CYFULLSCREEN).
tagResultPlacement PlaceResultWindow(int pictureWidth, int pictureHeight, const RECT& area);
// The top-left corner of a `width` x `height` window centred on `area`.
POINT CentreInArea(int width, int height, const RECT& area);
