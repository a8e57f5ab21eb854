// Where the result window goes for a picture of a given size: the picture plus the 200-pixel side
// panel and the 30-pixel title bar, kept 80 pixels inside the full-screen area, centred on it.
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

// `pictureWidth` x `pictureHeight` is the selection; `fullWidth` x `fullHeight` are
// SM_CXFULLSCREEN and SM_CYFULLSCREEN.
tagResultPlacement PlaceResultWindow(int pictureWidth, int pictureHeight, int fullWidth, int fullHeight);
