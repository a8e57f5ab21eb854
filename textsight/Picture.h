// Pictures in memory as 8-bit B, G, R pixels, the BMP files they come from, and the resampling and
// normalisation that turn parts of them into the models' inputs.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace textsight {

// Rows top to bottom, three bytes per pixel in B, G, R order, no padding.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;

    Picture() = default;
    Picture(int w, int h, uint8_t fill = 255) : width(w), height(h), bgr(size_t(w) * h * 3, fill) {}
    const uint8_t* At(int x, int y) const { return &bgr[(size_t(y) * width + x) * 3]; }
    uint8_t* At(int x, int y) { return &bgr[(size_t(y) * width + x) * 3]; }
};

// An uncompressed 24- or 32-bit BMP, bottom-up or top-down; false when it is not one or too big.
bool DecodeBmp(const uint8_t* data, size_t size, Picture& out);
bool ReadBmpFile(const std::wstring& path, Picture& out);

// `region` of `picture` resampled to `width` x `height` (a triangle filter as wide as the step, so
// shrinking averages and enlarging interpolates).
Picture Resample(const Picture& picture, const Box& region, int width, int height);

// Planar float tensor data [3, height, width] of `tensorWidth` x `tensorHeight` holding `content`
// at its top-left corner, the rest filled with `padding`; each channel c becomes
// (value / 255 - mean[c]) / deviation[c].
struct Normalisation {
    float mean[3];
    float deviation[3];
};
void ToTensor(const Picture& content, int tensorWidth, int tensorHeight, const uint8_t padding[3],
              const Normalisation& n, float* out);

// The most common colour along the edge of `region`, taken as its background.
void EdgeColour(const Picture& picture, const Box& region, uint8_t out[3]);

} // namespace textsight
