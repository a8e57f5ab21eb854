// Parsing of the skin's attribute values over plain types: colours (#AARRGGBB, #RRGGBB, 0x…,
// decimal), booleans, integers, comma-separated integer lists and attribute lists (name="value"
// pairs with &quot; escapes). Pure: bad input gives false, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uilib {

// #RRGGBB gets alpha FF; #AARRGGBB and 0xAARRGGBB as written; plain decimal as is.
bool ParseColorValue(std::wstring_view text, uint32_t& color);
uint32_t ParseColorValueOr(std::wstring_view text, uint32_t fallback);
// "true"/"false" (any case), "1"/"0".
bool ParseBool(std::wstring_view text, bool fallback = false);
bool ParseInt(std::wstring_view text, int& value);
int ParseIntOr(std::wstring_view text, int fallback);
// Up to four comma-separated integers; missing trailing ones are 0. False (values untouched)
// when the first is not a number.
bool ParseIntList(std::wstring_view text, int (&values)[4]);
// name="value" name2='value' … ; &quot; &apos; &lt; &gt; &amp; in values are decoded.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text);

} // namespace uilib
