// Look-ups in the tool and pen-size tables, and clamping.
#include "capturo/annotate/Tools.h"

#include <cwchar>

// Linear scan of the five entries; the first match is returned.
const tagToolInfo* FindToolByKind(int32_t kind) {
    for (const tagToolInfo& t : kTools) {
        if (t.kind == kind) return &t;
    }
    return nullptr;
}

// A null name returns before wcscmp, which needs a valid string.
const tagToolInfo* FindToolByOption(const wchar_t* option) {
    if (!option) return nullptr;
    for (const tagToolInfo& t : kTools) {
        if (wcscmp(t.option, option) == 0) return &t;
    }
    return nullptr;
}

const tagToolInfo* FindToolByCommand(UINT command) {
    for (const tagToolInfo& t : kTools) {
        if (t.command == command) return &t;
    }
    return nullptr;
}

// Only an exact width matches: 2, 4 or 8; a width of 3 gives nullptr.
const tagPenSize* FindPenSizeByWidth(int32_t width) {
    for (const tagPenSize& p : kPenSizes) {
        if (p.width == width) return &p;
    }
    return nullptr;
}

const tagPenSize* FindPenSizeByButton(const wchar_t* button) {
    if (!button) return nullptr;
    for (const tagPenSize& p : kPenSizes) {
        if (wcscmp(p.button, button) == 0) return &p;
    }
    return nullptr;
}

namespace {

// For a selection 0..100 with margin 3, v = -5 gives 3 and v = 120 gives 97. When the range is
// narrower than two margins, the second test can override the first, so the result ends at high -
// margin.
LONG ClampCoordinate(LONG v, LONG low, LONG high, int32_t margin) {
    LONG out = v;
    if (v < low + margin) out = low + margin;
    if (v > high - margin) out = high - margin;
    return out;
}

} // namespace

POINT ClampToSelection(POINT p, const RECT& selection, int32_t margin) {
    return POINT{ClampCoordinate(p.x, selection.left, selection.right, margin),
                 ClampCoordinate(p.y, selection.top, selection.bottom, margin)};
}
