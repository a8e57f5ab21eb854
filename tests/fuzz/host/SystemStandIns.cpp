// Stand-ins for the few system conversions the parsers call, for the native fuzz builds: memory
// behaviour like the system's (any bytes in, a bounded text out), not its exact tables.
#include <cwctype>
#include <string>

#include "uilib/text/TextCodec.h"
#include "uninst/core/UninstPaths.h"

namespace uilib {

std::wstring SystemDecode(const unsigned char* bytes, size_t size, bool utf8) {
    std::wstring out;
    if (utf8 && DecodeUtf8Strict(bytes, size, out)) return out;
    out.assign(bytes, bytes + size); // Latin-1, one unit a byte
    return out;
}

void SystemLowerCase(std::wstring& text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace uilib

namespace uninst {

bool SamePathText(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

} // namespace uninst
