// The attribute value parsers on arbitrary text.
#include <cstdint>

#include "tests/fuzz/host/WideInput.h"
#include "uilib/text/ValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = WideFromBytes(data, size);
    uint32_t color = 0;
    uilib::ParseColorValue(text, color);
    uilib::ParseColorValueOr(text, 0);
    uilib::ParseBool(text, true);
    int value = 0;
    uilib::ParseInt(text, value);
    uilib::ParseIntOr(text, 7);
    int list[4] = {1, 2, 3, 4};
    // A failed list parse must leave the list as it was, checked at its first and last entries.
    if (!uilib::ParseIntList(text, list)) FUZZ_CHECK(list[0] == 1 && list[3] == 4);
    // Every parsed attribute pair must have a non-empty name.
    for (const auto& pair : uilib::ParseAttributeList(text))
        FUZZ_CHECK(!pair.first.empty());
    return 0;
}
