// The strict UTF-8 decoder; pure, shared with the native fuzz builds.
#include "uilib/text/TextCodec.h"

namespace uilib {
namespace {

// Length of the sequence a lead byte starts and the smallest value it may encode; 0 = invalid lead.
int SequenceLength(unsigned char lead, unsigned long& minimum) {
    if (lead < 0x80) return minimum = 0, 1;
    if (lead >= 0xC2 && lead <= 0xDF) return minimum = 0x80, 2;
    if (lead >= 0xE0 && lead <= 0xEF) return minimum = 0x800, 3;
    if (lead >= 0xF0 && lead <= 0xF4) return minimum = 0x10000, 4;
    return 0;
}

} // namespace

void AppendUtf16(unsigned long cp, std::wstring& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
}

bool DecodeUtf8Strict(const unsigned char* bytes, size_t size, std::wstring& out) {
    out.clear();
    out.reserve(size);
    for (size_t i = 0; i < size;) {
        unsigned long minimum = 0;
        const int length = SequenceLength(bytes[i], minimum);
        if (length == 0 || size - i < static_cast<size_t>(length)) return out.clear(), false;
        unsigned long cp = length == 1 ? bytes[i] : bytes[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return out.clear(), false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return out.clear(), false;
        AppendUtf16(cp, out);
        i += static_cast<size_t>(length);
    }
    return true;
}

} // namespace uilib
