// Text conversions for the parsers of outside bytes: a strict UTF-8 decoder of our own (the same
// on every platform, so the fuzzed code is the shipped code) and the few conversions that must be
// the system's (its ANSI code page, its case folding), behind plain functions.
#pragma once
#include <cstddef>
#include <string>

namespace uilib {

// UTF-8 to UTF-16 code units (a std::wstring of 16-bit values on every platform). Fails on
// overlong forms, surrogates, values above U+10FFFF and truncated sequences, as the system's
// strict conversion does; `out` is then empty.
bool DecodeUtf8Strict(const unsigned char* bytes, size_t size, std::wstring& out);

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-16: one unit, or a surrogate pair.
void AppendUtf16(unsigned long codePoint, std::wstring& out);

// The system's conversion of UTF-8 (when `utf8`) or its ANSI code page, bad bytes replaced.
std::wstring SystemDecode(const unsigned char* bytes, size_t size, bool utf8);

// The system's lower-case mapping, in place.
void SystemLowerCase(std::wstring& text);

} // namespace uilib
