// The recognition library's picture reader on arbitrary bytes, and the resampling of what it reads.
#include <cstdint>

#include "tests/fuzz/host/WideInput.h"
#include "textsight/Picture.h"

using namespace textsight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture picture;
    if (!DecodeBmp(data, size, picture)) return 0;
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    FUZZ_CHECK(picture.bgr.size() == size_t(picture.width) * picture.height * 3);
    // Keep the work per input small: the resampler is linear in its output.
    const Box whole{0, 0, picture.width, picture.height};
    const Picture small = Resample(picture, whole, 1 + picture.width % 37, 1 + picture.height % 23);
    FUZZ_CHECK(small.bgr.size() == size_t(small.width) * small.height * 3);
    uint8_t edge[3];
    EdgeColour(picture, whole, edge);
    return 0;
}
