// The UTF-8 decoder of the skin parser against the system's strict conversion.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "uilib/text/TextCodec.h"

namespace {

// With MB_ERR_INVALID_CHARS any invalid sequence makes the sizing call return 0, and the function
// returns false.
bool SystemStrict(const std::string& bytes, std::wstring& out) {
    out.clear();
    // Empty input is valid, but MultiByteToWideChar fails on a zero length, so it is answered
    // here.
    if (bytes.empty()) return true;
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(size_t(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), out.data(), n);
    return true;
}

} // namespace

TEST_CASE("the strict UTF-8 decoder accepts and refuses what the system does") {
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "<Window a=\"1\"/>", true},
        {"two-byte", "\xC3\xA9", true},
        {"Chinese", "\xE5\x9B\xBE\xE7\x89\x87", true},
        {"four-byte as a pair", "\xF0\x9F\x98\x80", true},
        {"highest value", "\xF4\x8F\xBF\xBF", true},
        {"noncharacter U+FFFE", "\xEF\xBF\xBE", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"lone continuation",
         "a\x80"
         "b",
         false},
        {"truncated at the end", "ab\xE5\x9B", false},
        {"lead followed by ASCII",
         "\xE5"
         "ab",
         false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        std::wstring ours, system;
        const bool accepted = uilib::DecodeUtf8Strict(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                      c.bytes.size(), ours);
        // Both decoders must match the expected verdict; on refusal the project decoder leaves its
        // output empty, and on acceptance both outputs must be identical.
        CHECK(accepted == c.valid);
        CHECK(SystemStrict(c.bytes, system) == c.valid);
        if (c.valid)
            CHECK(ours == system);
        else
            CHECK(ours.empty());
    }
}

TEST_CASE("names of the system's code pages and case") {
    const std::string gbk = "\xD6\xD0\xCE\xC4"; // 中文 in code page 936
    CHECK(uilib::SystemDecode(reinterpret_cast<const unsigned char*>(gbk.data()), gbk.size(), false) ==
          L"中文");
    std::wstring name = L"Skin/MAIN.Xml";
    // Lowers the string in place.
    uilib::SystemLowerCase(name);
    CHECK(name == L"skin/main.xml");
}
