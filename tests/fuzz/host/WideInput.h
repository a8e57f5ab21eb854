// Fuzz input as the programs see text: 16-bit units, little-endian, split into fields at '\n'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::wstring WideFromBytes(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

inline std::vector<std::wstring> SplitFields(const std::wstring& text, size_t maxFields) {
    std::vector<std::wstring> fields(1);
    for (wchar_t c : text) {
        if (c == L'\n' && fields.size() < maxFields) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

// A fault the sanitizers would not see: a broken promise of the parser.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) __builtin_trap();                                                                       \
    } while (0)
