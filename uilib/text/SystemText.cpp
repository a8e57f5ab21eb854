// The conversions that follow the system's tables: code pages and case folding.
#include "uilib/text/TextCodec.h"

#include <windows.h>

namespace uilib {

std::wstring SystemDecode(const unsigned char* bytes, size_t size, bool utf8) {
    // Sizes beyond INT_MAX cannot be passed as the int length; they and empty input give an empty
    // string, as does a failed conversion.
    if (size == 0 || size > 0x7FFFFFFF) return {};
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    const char* text = reinterpret_cast<const char*>(bytes);
    // The first call only measures the output; the second fills a string of exactly that length.
    const int length = MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), nullptr, 0);
    if (length <= 0) return {};
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), out.data(), length);
    return out;
}

void SystemLowerCase(std::wstring& text) {
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

} // namespace uilib
