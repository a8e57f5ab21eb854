// Attribute value parsing for skins; every function tolerates any input. Pure.
#include "uilib/text/ValueText.h"

#include <cwctype>

namespace uilib {
namespace {

std::wstring_view Trim(std::wstring_view s) {
    while (!s.empty() && iswspace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && iswspace(s.back()))
        s.remove_suffix(1);
    return s;
}

// lowerAscii must already be lower case; only A to Z in s is folded, so other letters must match
// exactly.
bool EqualsAsciiNoCase(std::wstring_view s, std::wstring_view lowerAscii) {
    if (s.size() != lowerAscii.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i] >= L'A' && s[i] <= L'Z' ? s[i] - L'A' + L'a' : s[i];
        if (c != lowerAscii[i]) return false;
    }
    return true;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

bool ParseHex(std::wstring_view s, uint32_t& value) {
    // At most 8 digits, so the value fits in 32 bits; value is untouched on failure.
    if (s.empty() || s.size() > 8) return false;
    uint32_t v = 0;
    for (wchar_t c : s) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    value = v;
    return true;
}

// Reads a signed decimal number at the front of s; advances s past it.
bool TakeInt(std::wstring_view& s, int& value) {
    // Leading whitespace is skipped; any trailing text stays in s for the caller to check.
    s = Trim(s);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) negative = s[i++] == L'-';
    long long v = 0;
    size_t digits = 0;
    for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i, ++digits) {
        // Digits beyond the cap stop accumulating so v cannot overflow; the result then clamps to
        // INT_MAX, so "-99999999999" yields -2147483647.
        if (v < 100000000000LL) v = v * 10 + (s[i] - L'0');
    }
    if (digits == 0) return false;
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
    value = int(negative ? -v : v);
    s.remove_prefix(i);
    return true;
}

std::wstring DecodeEntities(std::wstring_view s) {
    static const struct {
        const wchar_t* name;
        wchar_t ch;
    } kEntities[] = {
        {L"&quot;", L'"'}, {L"&apos;", L'\''}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}};
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == L'&') {
            for (const auto& e : kEntities) {
                std::wstring_view name(e.name);
                // Only these five entities are known; any other & is copied as it stands.
                if (s.substr(i, name.size()) == name) {
                    out += e.ch;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += s[i++];
    }
    return out;
}

} // namespace

bool ParseColorValue(std::wstring_view text, uint32_t& color) {
    std::wstring_view s = Trim(text);
    if (s.empty()) return false;
    if (s.front() == L'#') {
        s.remove_prefix(1);
        uint32_t v = 0;
        if (s.size() != 6 && s.size() != 8) return false;
        if (!ParseHex(s, v)) return false;
        // Six digits get opaque alpha, "#336699" giving 0xFF336699; eight digits are taken as they
        // stand.
        color = s.size() == 6 ? (0xFF000000u | v) : v;
        return true;
    }
    // The 0x form adds no alpha: "0x336699" gives 0x00336699.
    if (s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X')) return ParseHex(s.substr(2), color);
    int v = 0;
    std::wstring_view rest = s;
    if (!TakeInt(rest, v) || !Trim(rest).empty()) return false;
    // A negative decimal wraps around: "-1" becomes 0xFFFFFFFF.
    color = uint32_t(v);
    return true;
}

uint32_t ParseColorValueOr(std::wstring_view text, uint32_t fallback) {
    uint32_t c = 0;
    return ParseColorValue(text, c) ? c : fallback;
}

bool ParseBool(std::wstring_view text, bool fallback) {
    std::wstring_view s = Trim(text);
    // Accepts true and false in any ASCII case, and 1 and 0; anything else, empty included, gives
    // fallback.
    if (EqualsAsciiNoCase(s, L"true")) return true;
    if (EqualsAsciiNoCase(s, L"false")) return false;
    if (s == L"1") return true;
    if (s == L"0") return false;
    return fallback;
}

bool ParseInt(std::wstring_view text, int& value) {
    std::wstring_view s = text;
    int v = 0;
    if (!TakeInt(s, v) || !Trim(s).empty()) return false;
    value = v;
    return true;
}

int ParseIntOr(std::wstring_view text, int fallback) {
    int v = 0;
    return ParseInt(text, v) ? v : fallback;
}

bool ParseIntList(std::wstring_view text, int (&values)[4]) {
    std::wstring_view s = text;
    int parsed[4] = {0, 0, 0, 0};
    // Reads up to four comma-separated integers and stops at the first missing comma or number,
    // ignoring the rest; "1, 2" yields {1,2,0,0} and "1,x" yields {1,0,0,0}.
    for (int i = 0; i < 4; ++i) {
        if (!TakeInt(s, parsed[i])) {
            // Only an unreadable first number fails, leaving values untouched.
            if (i == 0) return false;
            break;
        }
        s = Trim(s);
        if (s.empty()) break;
        if (s.front() != L',') break;
        s.remove_prefix(1);
    }
    for (int i = 0; i < 4; ++i)
        values[i] = parsed[i];
    return true;
}

std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    // Entities are decoded before splitting, so &quot; also acts as a value delimiter:
    // a=&quot;b&quot; gives the pair a, b.
    std::wstring decoded = DecodeEntities(text);
    std::wstring_view s = decoded;
    while (true) {
        s = Trim(s);
        size_t eq = s.find(L'=');
        if (s.empty() || eq == std::wstring_view::npos) break;
        std::wstring_view name = Trim(s.substr(0, eq));
        s.remove_prefix(eq + 1);
        s = Trim(s);
        // Parsing stops at the first malformed pair, keeping the pairs found before it.
        if (s.empty() || (s.front() != L'"' && s.front() != L'\'')) break;
        wchar_t quote = s.front();
        size_t end = s.find(quote, 1);
        if (end == std::wstring_view::npos) break;
        // Pairs with an empty name are dropped, though parsing continues past them; a value cannot
        // contain its own quote character.
        if (!name.empty()) out.emplace_back(std::wstring(name), std::wstring(s.substr(1, end - 1)));
        s.remove_prefix(end + 1);
    }
    return out;
}

} // namespace uilib
