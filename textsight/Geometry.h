// Boxes in pixels, shared by every step of the pipeline.
#pragma once

#include <algorithm>

namespace textsight {

// Right and bottom are one past the last pixel.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

inline Box Clamped(const Box& b, int width, int height) {
    return {std::clamp(b.left, 0, width), std::clamp(b.top, 0, height), std::clamp(b.right, 0, width),
            std::clamp(b.bottom, 0, height)};
}

} // namespace textsight
