// The screen's geometry that every part of a session shares: the one mapping between screen
// pixels and the pixels of the capture window (and of its frozen image), and the choice of a
// monitor's area for a point or a rectangle. Pure: no system calls.
#pragma once

#include <windows.h>

#include <vector>

// Screen pixels <-> window pixels of a window whose top-left corner lies at `origin` on the
// screen. The capture window covers the virtual screen, whose origin is negative when a monitor
// lies left of or above the primary one; its frozen image has the window's coordinates.
class CScreenMapping {
  public:
    CScreenMapping() = default;
    explicit CScreenMapping(POINT origin) : origin_(origin) {}

    POINT Origin() const { return origin_; }
    POINT ToWindow(POINT screen) const;
    RECT ToWindow(const RECT& screen) const;
    std::vector<RECT> ToWindow(const std::vector<RECT>& screen) const;
    POINT ToScreen(POINT window) const;
    RECT ToScreen(const RECT& window) const;

  private:
    POINT origin_{};
};

// The area of `areas` that holds p, else the nearest one; an empty rectangle when there is none.
RECT AreaAt(const std::vector<RECT>& areas, POINT p);
// The area that shares the most pixels with r, else the one nearest to r's centre.
RECT AreaOf(const std::vector<RECT>& areas, const RECT& r);
// r moved by the least distance that puts it inside `area` (its left and top edges win when it
// is larger than the area).
RECT MoveInto(const RECT& r, const RECT& area);
