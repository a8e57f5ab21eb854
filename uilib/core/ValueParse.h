// The skin's attribute values in the system's types (colours as DWORD, RECT, SIZE), over the
// pure parsers of uilib/text/ValueText.h.
#pragma once

#include <windows.h>

#include "uilib/text/ValueText.h"

namespace uilib {

inline bool ParseColor(std::wstring_view text, DWORD& color) {
    uint32_t value = 0;
    if (!ParseColorValue(text, value)) return false;
    color = value;
    return true;
}

inline DWORD ParseColorOr(std::wstring_view text, DWORD fallback) {
    return ParseColorValueOr(text, static_cast<uint32_t>(fallback));
}

inline bool ParseRect(std::wstring_view text, RECT& rc) {
    int v[4] = {0, 0, 0, 0};
    if (!ParseIntList(text, v)) return false;
    rc = {v[0], v[1], v[2], v[3]};
    return true;
}

inline bool ParseSize(std::wstring_view text, SIZE& sz) {
    int v[4] = {0, 0, 0, 0};
    if (!ParseIntList(text, v)) return false;
    sz = {v[0], v[1]};
    return true;
}

} // namespace uilib
