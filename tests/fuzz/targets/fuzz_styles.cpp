// The settings file's numbers as styles: any nine values give styles in range, and the styles
// written back read as the same styles.
#include <cstdint>
#include <cstring>

#include "capturo/annotate/StyleSettings.h"
#include "tests/fuzz/host/WideInput.h"

namespace {

// A linear search for an exact colour match among the kPalette entries.
bool InPalette(uint32_t color) {
    for (const tagPaletteEntry& entry : kPalette)
        if (entry.color == color) return true;
    return false;
}

// Only the widths and colors arrays are compared, byte by byte.
bool Same(const tagToolStyles& a, const tagToolStyles& b) {
    return std::memcmp(a.widths, b.widths, sizeof a.widths) == 0 &&
           std::memcmp(a.colors, b.colors, sizeof a.colors) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tagToolStyles read;
    size_t offset = 0;
    for (const tagSettingsKey& key : kSettingsKeys) {
        int32_t value = 0;
        // Each key takes the next four bytes. Once the input runs out, take is 0 and value stays
        // 0. A 6-byte input therefore gives one full value, two bytes of the second, and zero for
        // every later key.
        const size_t take = size - offset < sizeof value ? size - offset : sizeof value;
        std::memcpy(&value, data + offset, take);
        offset += take;
        ApplyStyleValue(read, key, value);
    }
    for (int i = 0; i < 4; ++i)
        FUZZ_CHECK(read.widths[i] >= kMinFileWidth && read.widths[i] <= kMaxFileWidth);
    for (uint32_t color : read.colors)
        FUZZ_CHECK(InPalette(color));

    tagToolStyles again;
    // Round trip: each value written back from read and applied to fresh styles must rebuild the
    // same styles.
    for (const tagSettingsKey& key : kSettingsKeys)
        ApplyStyleValue(again, key, StyleValue(read, key));
    FUZZ_CHECK(Same(read, again));
    return 0;
}
