// BMP decoding and the resampling and normalisation of picture parts, in plain pixel code.
#include "Picture.h"

#include <cmath>
#include <cstring>
#include <map>

namespace textsight {
namespace {

// 16384 x 16384 (four 4K screens each way) is more than any screen region; bigger sizes are refused
// before any allocation.
constexpr int kMaxSide = 16384;

// Reads a little-endian 32-bit field, as BMP headers store them; the top byte is widened to
// uint32_t before the shift, so a set high bit is not shifted through a signed int.
uint32_t Read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Source taps and weights of one output coordinate.
struct Taps {
    // The source index of the first tap, already offset by the region's start, so it can go
    // straight to Picture::At.
    int first = 0;
    // One weight per consecutive source pixel from `first` on; after FilterTaps they sum to 1 and
    // there is always at least one.
    std::vector<float> weights;
};

// A triangle filter whose half-width is one source pixel when enlarging and one output step when
// shrinking; weights sum to 1.
std::vector<Taps> FilterTaps(int sourceStart, int sourceLength, int outLength) {
    std::vector<Taps> taps(outLength);
    // Source pixels per output pixel: 10 source pixels over 5 outputs give a step of 2, and 2 over
    // 4 give 0.5.
    double step = double(sourceLength) / outLength;
    // The support never drops below one source pixel, so enlarging interpolates between neighbours
    // instead of picking one.
    double support = std::max(1.0, step);
    for (int i = 0; i < outLength; ++i) {
        // The centre of output pixel i in source coordinates, with pixel centres lined up: at step
        // 2, output 0 sits at 0.5, between source pixels 0 and 1.
        double centre = (i + 0.5) * step - 0.5;
        // Only pixels strictly inside the support get a nonzero weight, hence the +1 and -1; the
        // range is then clamped to the source.
        int lo = static_cast<int>(std::floor(centre - support + 1));
        int hi = static_cast<int>(std::ceil(centre + support - 1));
        lo = std::max(lo, 0);
        hi = std::min(hi, sourceLength - 1);
        // When clamping leaves no range, the source pixel nearest the centre becomes the single
        // tap.
        if (hi < lo) hi = lo = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1);
        Taps& t = taps[i];
        t.first = sourceStart + lo;
        double sum = 0;
        for (int s = lo; s <= hi; ++s) {
            // Example at step 2 for output 0: centre 0.5 and support 2, so taps 0..2 get 0.75,
            // 0.75 and 0.25, normalised to about 0.43, 0.43 and 0.14.
            double w = std::max(0.0, 1.0 - std::abs(s - centre) / support);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        // A lone tap at or beyond the support weighs 0; it gets full weight so the output still
        // copies a source pixel.
        if (sum <= 0) {
            t.weights.assign(t.weights.size(), 0.f);
            t.weights[0] = 1.f;
        } else {
            for (float& w : t.weights)
                w = static_cast<float>(w / sum);
        }
    }
    return taps;
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Picture& out) {
    // 54 bytes are the 14-byte file header plus the smallest (40-byte) info header, whose fields
    // are read below.
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t pixelOffset = Read32(data + 10);
    uint32_t headerSize = Read32(data + 14);
    if (headerSize < 40) return false;
    int32_t width = static_cast<int32_t>(Read32(data + 18));
    int32_t rawHeight = static_cast<int32_t>(Read32(data + 22));
    uint16_t bits = Read16(data + 28);
    uint32_t compression = Read32(data + 30);
    // BI_RGB, or BI_BITFIELDS with 32 bits (taken as the usual BGRA masks).
    bool compressionOk = compression == 0 || (compression == 3 && bits == 32);
    if (!compressionOk || (bits != 24 && bits != 32)) return false;
    bool bottomUp = rawHeight > 0;
    // A negative height marks a top-down file; negating in 64 bits keeps the most negative int32
    // from overflowing.
    int64_t height = bottomUp ? rawHeight : -int64_t(rawHeight);
    // Limiting each side here bounds stride times height, so the size test below cannot overflow.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes, giving a stride
    // of 12.
    size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    // Written as a subtraction so that a large pixelOffset cannot wrap the sum; the file must hold
    // every padded row.
    if (pixelOffset > size || size - pixelOffset < stride * size_t(height)) return false;
    out = Picture(width, static_cast<int>(height));
    int step = bits / 8;
    for (int y = 0; y < out.height; ++y) {
        // Bottom-up files store the picture's last row first.
        int fileRow = bottomUp ? out.height - 1 - y : y;
        const uint8_t* row = data + pixelOffset + stride * size_t(fileRow);
        uint8_t* dst = out.At(0, y);
        // BMP pixels are already in B, G, R order, so the bytes are copied as they are; with 32
        // bits the fourth byte of each pixel is skipped.
        for (int x = 0; x < width; ++x, row += step, dst += 3)
            dst[0] = row[0], dst[1] = row[1], dst[2] = row[2];
    }
    return true;
}

// Separable: each needed source row is first filtered across into floats, then those rows are
// filtered down; the region must be non-empty and inside the picture, and width and height at
// least 1, because FilterTaps and down.front() rely on that.
Picture Resample(const Picture& picture, const Box& region, int width, int height) {
    std::vector<Taps> across = FilterTaps(region.left, region.Width(), width);
    std::vector<Taps> down = FilterTaps(region.top, region.Height(), height);
    // Horizontal pass over the rows the vertical pass needs, then the vertical pass.
    int rowFirst = down.front().first;
    // The last source row any vertical tap reaches; rows outside rowFirst..rowLast are never
    // filtered.
    int rowLast = down.back().first + static_cast<int>(down.back().weights.size()) - 1;
    // A float buffer keeps the horizontal sums unrounded until the vertical pass.
    std::vector<float> rows(size_t(rowLast - rowFirst + 1) * width * 3);
    for (int y = rowFirst; y <= rowLast; ++y) {
        float* dst = &rows[size_t(y - rowFirst) * width * 3];
        for (int x = 0; x < width; ++x) {
            const Taps& t = across[x];
            float b = 0, g = 0, r = 0;
            const uint8_t* src = picture.At(t.first, y);
            for (float w : t.weights) {
                b += w * src[0], g += w * src[1], r += w * src[2];
                src += 3;
            }
            dst[3 * x] = b, dst[3 * x + 1] = g, dst[3 * x + 2] = r;
        }
    }
    Picture out(width, height);
    for (int y = 0; y < height; ++y) {
        const Taps& t = down[y];
        uint8_t* dst = out.At(0, y);
        for (int i = 0; i < width * 3; ++i) {
            float v = 0;
            for (size_t k = 0; k < t.weights.size(); ++k)
                v += t.weights[k] * rows[(size_t(t.first - rowFirst) + k) * width * 3 + i];
            // Rounded to the nearest value and clamped to a byte.
            dst[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return out;
}

void ToTensor(const Picture& content, int tensorWidth, int tensorHeight, const uint8_t padding[3],
              const Normalisation& n, float* out) {
    size_t plane = size_t(tensorWidth) * tensorHeight;
    float scale[3], offset[3], pad[3];
    for (int c = 0; c < 3; ++c) {
        // Folds (v / 255 - mean) / deviation into v * scale + offset: with mean and deviation 0.5,
        // 0 maps to -1 and 255 maps to 1.
        scale[c] = 1.f / (255.f * n.deviation[c]);
        offset[c] = -n.mean[c] / n.deviation[c];
        // The padding is normalised once, in the same way as the content.
        pad[c] = padding[c] * scale[c] + offset[c];
    }
    for (int y = 0; y < tensorHeight; ++y)
        for (int x = 0; x < tensorWidth; ++x) {
            // Planar layout: each channel's plane comes first, then its rows, so element (c, y, x)
            // sits at c * plane + y * tensorWidth + x.
            size_t at = size_t(y) * tensorWidth + x;
            // Content beyond the tensor's size is never read; tensor cells beyond the content get
            // the padding.
            bool inside = x < content.width && y < content.height;
            const uint8_t* p = inside ? content.At(x, y) : nullptr;
            for (int c = 0; c < 3; ++c)
                out[c * plane + at] = inside ? p[c] * scale[c] + offset[c] : pad[c];
        }
}

void EdgeColour(const Picture& picture, const Box& region, uint8_t out[3]) {
    // Counts each colour on the region's border rows and columns; corner pixels are counted twice,
    // once in each pass.
    std::map<uint32_t, int> counts;
    auto count = [&](int x, int y) {
        const uint8_t* p = picture.At(x, y);
        // The colour is packed as B | G << 8 | R << 16, which the unpacking at the end reverses.
        ++counts[p[0] | (p[1] << 8) | (p[2] << 16)];
    };
    for (int x = region.left; x < region.right; ++x)
        count(x, region.top), count(x, region.bottom - 1);
    for (int y = region.top; y < region.bottom; ++y)
        count(region.left, y), count(region.right - 1, y);
    // An empty region counts nothing and so gives white.
    uint32_t best = 0xFFFFFF;
    int most = 0;
    // Because the map is ordered and the comparison is strict, a tie goes to the smallest packed
    // value.
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, best = colour;
    out[0] = best & 0xFF, out[1] = (best >> 8) & 0xFF, out[2] = (best >> 16) & 0xFF;
}

} // namespace textsight
