// Pure geometry of the selection: insets <-> rectangles, the drag rectangle, the selection
// frame's handles and hit test, resizing with an anchor, moving, and the annotation limit.
#pragma once

#include <windows.h>

// Distances of the selection from the left, top, right and bottom screen edges.
struct tagSelectionInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const tagSelectionInsets& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const tagSelectionInsets& o) const { return !(*this == o); }
};

// Parts of the selection frame, as hit codes: 0..8 row by row, 4 the interior.
enum FrameHitCode {
    kHitNone = -1, // interior while a tool is active
    kHitTopLeft = 0,
    kHitTop = 1,
    kHitTopRight = 2,
    kHitLeft = 3,
    kHitMove = 4,
    kHitRight = 5,
    kHitBottomLeft = 6,
    kHitBottom = 7,
    kHitBottomRight = 8,
};

struct tagFrameHit {
    int code = kHitNone;
    LPCWSTR cursor = IDC_CROSS;
};

RECT SelectionRectFromInsets(const RECT& screen, const tagSelectionInsets& insets);
// A window's rectangle as insets, cut at the screen edges.
tagSelectionInsets InsetsFromRect(const RECT& screen, const RECT& rect);
// The rectangle spanned by two points in any order, cut at the screen edges.
tagSelectionInsets InsetsSpanning(const RECT& screen, POINT a, POINT b);
RECT GrowRect(const RECT& rect, int by);

bool IsResizeCode(int code);
// Handle n (0..8) of a frame control whose rectangle is `frame` and whose inset is `inset`;
// index 4 and anything outside 0..8 give an empty rectangle.
RECT GetHandleRect(const RECT& frame, int inset, int index);
tagFrameHit HitTestFrame(const RECT& frame, int inset, const RECT& screen, POINT p, bool toolActive);
// The corner of the selection that stays put while the part `code` is dragged.
POINT AnchorForHit(int code, const RECT& selection);
// Resizing by the part `code` to point p; edges that the part does not move keep their insets.
tagSelectionInsets ResizeSelection(const tagSelectionInsets& current, int code, POINT p, POINT anchor,
                                   const RECT& screen);
// Moving by (dx, dy); an axis whose step would cross a screen edge does not move.
tagSelectionInsets MoveSelection(const tagSelectionInsets& current, int dx, int dy);
// Keeps every edge of `selection` at least 3 pixels outside the annotations' bounds.
RECT KeepClearOfItems(RECT selection, const RECT& itemsBounds);

// A one-pixel key step of a fixed selection, as the same drag of the mouse would make it:
// `resize` drags the bottom-right handle by (dx, dy) (the width and the height change), otherwise
// the interior moves by (dx, dy). With a tool active a resize keeps clear of the annotations as
// a handle's drag does; the interior cannot be dragged then, so a move that would bring an edge
// within 3 pixels of them is refused whole.
tagSelectionInsets KeyStepSelection(const tagSelectionInsets& current, const RECT& screen, int dx, int dy,
                                    bool resize, bool toolActive, const RECT& itemsBounds);
