// The kinds of annotation items, apart from the items, so that pure code needs no system header.
#pragma once

#include <cstdint>

// The value 0 means "no tool"; an item itself always has a kind from 1 to 5.
enum PaintKind : int32_t {
    kKindNone = 0,
    kKindRectangle = 1,
    kKindEllipse = 2,
    kKindArrow = 3,
    kKindBrush = 4,
    kKindText = 5,
};

inline bool IsItemKind(int32_t kind) {
    return kind >= kKindRectangle && kind <= kKindText;
}
// Kinds drawn with a pen whose width comes from the pen-size buttons.
inline bool IsPenKind(int32_t kind) {
    return kind >= kKindRectangle && kind <= kKindBrush;
}
