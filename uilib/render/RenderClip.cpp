// CRenderClip: scoped clip regions.
#include "uilib/render/RenderEngine.h"

// Selecting hOldRgn puts back the earlier clip, or removes clipping when it is null. SelectClipRgn
// keeps its own copy, so both regions can be deleted afterwards.
CRenderClip::~CRenderClip() {
    if (hDC) ::SelectClipRgn(hDC, hOldRgn);
    if (hOldRgn) ::DeleteObject(hOldRgn);
    if (hRgn) ::DeleteObject(hRgn);
}

namespace {

// The DC's current clip, or nullptr when it has none.
HRGN SaveClip(HDC hDC) {
    HRGN old = ::CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when a clip exists; 0 (none) or -1 (error) leaves nothing to
    // restore.
    if (old && ::GetClipRgn(hDC, old) != 1) {
        ::DeleteObject(old);
        old = nullptr;
    }
    return old;
}

void Select(HDC hDC, HRGN rgn, CRenderClip& clip) {
    // Intersecting with the saved clip keeps drawing inside any clip that an outer scope set.
    if (clip.hOldRgn) ::CombineRgn(rgn, rgn, clip.hOldRgn, RGN_AND);
    ::SelectClipRgn(hDC, rgn);
    clip.hRgn = rgn;
}

} // namespace

void CRenderClip::GenerateClip(HDC hDC, RECT rc, CRenderClip& clip) {
    // A clip object is filled only once; a second call on the same object, or a null DC, does
    // nothing.
    if (!hDC || clip.hDC) return;
    clip.hDC = hDC;
    clip.rcItem = rc;
    clip.hOldRgn = SaveClip(hDC);
    HRGN rgn = ::CreateRectRgnIndirect(&rc);
    if (rgn) Select(hDC, rgn, clip);
}

void CRenderClip::GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip) {
    if (!hDC || clip.hDC) return;
    clip.hDC = hDC;
    clip.rcItem = rc;
    clip.hOldRgn = SaveClip(hDC);
    HRGN rect = ::CreateRectRgnIndirect(&rc);
    // Region rectangles leave out their right and bottom edges, so one is added to take in
    // rcItem's last row and column.
    HRGN round =
        ::CreateRoundRectRgn(rcItem.left, rcItem.top, rcItem.right + 1, rcItem.bottom + 1, width, height);
    if (rect && round) ::CombineRgn(rect, rect, round, RGN_AND);
    if (round) ::DeleteObject(round);
    if (rect) Select(hDC, rect, clip);
}

void CRenderClip::UseOldClipBegin(HDC hDC, CRenderClip& clip) {
    ::SelectClipRgn(hDC, clip.hOldRgn);
}

void CRenderClip::UseOldClipEnd(HDC hDC, CRenderClip& clip) {
    ::SelectClipRgn(hDC, clip.hRgn);
}
