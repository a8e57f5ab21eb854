// XML parsing: byte decoding, then a recursive descent over the UTF-16 text with a depth limit.
#include "uilib/xml/XmlDocument.h"

#include "uilib/text/TextCodec.h"

#include <new>

namespace {

// Picks the encoding from a byte-order mark. FF FE means little-endian UTF-16 and FE FF means
// big-endian UTF-16. Anything else is UTF-8, with an optional EF BB BF mark. An empty input, or
// one holding only a mark, gives empty text and true; the parser then reports that the document
// element is missing.
bool DecodeText(const unsigned char* p, size_t n, std::wstring& out, std::wstring& error) {
    out.clear();
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        bool bigEndian = p[0] == 0xFE;
        out.reserve((n - 2) / 2);
        // Reads the bytes after the two-byte mark in pairs, and an odd final byte is dropped. For
        // FF FE 41 00 the one pair gives 0x41, so out is "A"; after FE FF the same pair would give
        // 0x4100.
        for (size_t i = 2; i + 1 < n; i += 2)
            out.push_back(static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8)));
        return true;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
        n -= 3;
    }
    if (n == 0) return true;
    // Inputs above 0x7FFFFFFF bytes are refused before strict UTF-8 decoding, which reports
    // malformed sequences as invalid UTF-8.
    if (n > 0x7FFFFFFF) {
        error = L"document too large";
        return false;
    }
    if (!uilib::DecodeUtf8Strict(p, n, out)) {
        error = L"invalid UTF-8";
        return false;
    }
    return true;
}

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool IsNameStart(wchar_t c) {
    // Any code unit from 0x80 up counts as a name character, so non-ASCII names pass without finer
    // classification.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0x80;
}

bool IsNameChar(wchar_t c) {
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

class Parser {
  public:
    explicit Parser(const std::wstring& text) : s_(text) {}

    // The steps run in a fixed order. The prolog may hold comments, processing instructions and
    // one DOCTYPE. The root must begin with '<' and a name-start character. After it only
    // comments, processing instructions and whitespace may follow.
    bool ParseDocument(CXmlNode& root) {
        if (!SkipProlog()) return false;
        if (!At(L"<") || pos_ + 1 >= s_.size() || !IsNameStart(s_[pos_ + 1]))
            return Fail(L"no document element");
        if (!ParseElement(root, 1)) return false;
        if (!SkipMisc()) return false;
        if (pos_ < s_.size()) return Fail(L"content after the document element");
        return true;
    }

    // The line number counts the line feeds before the first failure's position, starting at 1.
    std::wstring Message() const { return L"line " + std::to_wstring(LineOf(errorPos_)) + L": " + message_; }

  private:
    // Only the first failure is recorded, so callers unwinding with false afterwards keep the
    // innermost message and position. Returning false lets every caller write return Fail(...).
    bool Fail(const wchar_t* message) {
        if (message_.empty()) {
            message_ = message;
            errorPos_ = pos_;
        }
        return false;
    }

    size_t LineOf(size_t pos) const {
        size_t line = 1;
        for (size_t i = 0; i < pos && i < s_.size(); ++i)
            if (s_[i] == L'\n') ++line;
        return line;
    }

    // At the end of the text the compared tail is empty, so no literal matches.
    bool At(const wchar_t* lit) const { return s_.compare(pos_, wcslen(lit), lit) == 0; }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_]))
            ++pos_;
    }

    // Moves past the next occurrence of `terminator`; false when the input ends first.
    bool SkipPast(const wchar_t* terminator, const wchar_t* what) {
        size_t found = s_.find(terminator, pos_);
        if (found == std::wstring::npos) return Fail(what);
        pos_ = found + wcslen(terminator);
        return true;
    }

    bool SkipProlog() {
        if (!SkipMisc()) return false; // the XML declaration is skipped like any processing instruction
        if (At(L"<!DOCTYPE")) {
            if (!SkipDoctype()) return false;
            if (!SkipMisc()) return false;
        }
        return true;
    }

    // Comments, processing instructions and whitespace outside the document element.
    bool SkipMisc() {
        for (;;) {
            SkipSpace();
            if (At(L"<!--")) {
                if (!SkipComment()) return false;
            } else if (At(L"<?")) {
                if (!SkipPast(L"?>", L"unterminated processing instruction")) return false;
            } else {
                return true;
            }
        }
    }

    bool SkipComment() {
        pos_ += 4;
        return SkipPast(L"-->", L"unterminated comment");
    }

    bool SkipDoctype() {
        // Square brackets are counted so that a '>' inside an internal subset does not end the
        // declaration. In <!DOCTYPE a [<!ENTITY x "y">]> the first '>' is met at depth 1 and
        // skipped; the last is met at depth 0 and ends it.
        int brackets = 0;
        // Starts just after the nine characters of "<!DOCTYPE".
        for (pos_ += 9; pos_ < s_.size(); ++pos_) {
            wchar_t c = s_[pos_];
            if (c == L'[')
                ++brackets;
            else if (c == L']')
                --brackets;
            else if (c == L'>' && brackets <= 0) {
                ++pos_;
                return true;
            }
        }
        return Fail(L"unterminated DOCTYPE");
    }

    // Takes one start character and then every following name character; pos_ stops on the first
    // other character.
    bool ParseName(std::wstring& name) {
        if (pos_ >= s_.size() || !IsNameStart(s_[pos_])) return Fail(L"name expected");
        size_t start = pos_;
        while (pos_ < s_.size() && IsNameChar(s_[pos_]))
            ++pos_;
        name.assign(s_, start, pos_ - start);
        return true;
    }

    // Called with pos_ on '&'. The reference, from '&' to ';' inclusive, may span at most 13
    // characters. On success it appends the decoded character and moves past ';'.
    bool ParseReference(std::wstring& out) {
        size_t semi = s_.find(L';', pos_);
        if (semi == std::wstring::npos || semi - pos_ > 12) return Fail(L"bad entity reference");
        std::wstring_view ref(s_.data() + pos_ + 1, semi - pos_ - 1);
        static const struct {
            const wchar_t* name;
            wchar_t ch;
        } named[] = {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"apos", L'\''}, {L"quot", L'"'}};
        for (const auto& n : named) {
            if (ref == n.name) {
                out.push_back(n.ch);
                pos_ = semi + 1;
                return true;
            }
        }
        // A character reference needs '#' and at least one digit. Only a lower-case 'x' selects
        // hexadecimal, so "&#X41;" fails on the digit 'X'.
        if (ref.size() < 2 || ref[0] != L'#') return Fail(L"unknown entity");
        bool hex = ref[1] == L'x';
        size_t i = hex ? 2 : 1;
        if (i >= ref.size()) return Fail(L"bad character reference");
        unsigned long cp = 0;
        for (; i < ref.size(); ++i) {
            wchar_t c = ref[i];
            int digit = (c >= L'0' && c <= L'9')          ? c - L'0'
                        : (hex && c >= L'a' && c <= L'f') ? c - L'a' + 10
                        : (hex && c >= L'A' && c <= L'F') ? c - L'A' + 10
                                                          : -1;
            if (digit < 0) return Fail(L"bad character reference");
            // For "&#x41;" the loop gives 4, then 4*16+1 = 65, which is appended as 'A'. The range
            // check inside the loop stops long digit strings from overflowing cp.
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            if (cp > 0x10FFFF) return Fail(L"character reference out of range");
        }
        // Zero and the surrogate range 0xD800-0xDFFF are refused.
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail(L"character reference out of range");
        uilib::AppendUtf16(cp, out);
        pos_ = semi + 1;
        return true;
    }

    bool ParseAttributeValue(std::wstring& value) {
        if (pos_ >= s_.size() || (s_[pos_] != L'"' && s_[pos_] != L'\''))
            return Fail(L"quoted value expected");
        // Either quote may delimit the value, and the other kind may appear literally inside it.
        wchar_t quote = s_[pos_++];
        while (pos_ < s_.size() && s_[pos_] != quote) {
            wchar_t c = s_[pos_];
            if (c == L'<') return Fail(L"'<' in attribute value");
            if (c == L'&') {
                // References are appended already decoded, so "&#10;" keeps a real line feed while
                // a literal one becomes a space.
                if (!ParseReference(value)) return false;
                continue;
            }
            value.push_back(IsSpace(c) ? L' ' : c); // literal line breaks become spaces, as XML says
            ++pos_;
        }
        if (pos_ >= s_.size()) return Fail(L"unterminated attribute value");
        ++pos_;
        return true;
    }

    bool ParseAttributes(CXmlNode& node) {
        for (;;) {
            // Each attribute must be preceded by whitespace. In <a b="1"c="2">, SkipSpace does not
            // move pos_ after b="1", so the check below fails. Returns true with pos_ on '>' or
            // "/>", consuming neither.
            size_t before = pos_;
            SkipSpace();
            if (pos_ >= s_.size()) return Fail(L"unterminated start tag");
            if (s_[pos_] == L'>' || At(L"/>")) return true;
            if (pos_ == before) return Fail(L"space expected between attributes");
            std::pair<std::wstring, std::wstring> attr;
            if (!ParseName(attr.first)) return false;
            SkipSpace();
            if (pos_ >= s_.size() || s_[pos_] != L'=') return Fail(L"'=' expected");
            ++pos_;
            SkipSpace();
            if (!ParseAttributeValue(attr.second)) return false;
            // A repeated name fails the whole parse rather than replacing the earlier value.
            if (node.Attribute(attr.first) != nullptr) return Fail(L"duplicate attribute");
            node.attributes.push_back(std::move(attr));
        }
    }

    // The root is parsed at depth 1 and each child at one more, so kXmlMaxDepth levels are
    // accepted and the next one fails. This bound also limits the recursion through ParseContent.
    bool ParseElement(CXmlNode& node, int depth) {
        if (depth > kXmlMaxDepth) return Fail(L"elements nested too deeply");
        // The caller has already checked that pos_ is on '<'.
        ++pos_; // '<'
        if (!ParseName(node.name) || !ParseAttributes(node)) return false;
        if (At(L"/>")) {
            pos_ += 2;
            return true;
        }
        ++pos_; // '>'
        if (!ParseContent(node, depth)) return false;
        std::wstring closing;
        // ParseContent returns true only with pos_ on "</". The end-tag name must equal the
        // start-tag name exactly, case included, and whitespace may come before '>'.
        pos_ += 2; // "</"
        if (!ParseName(closing)) return false;
        if (closing != node.name) return Fail(L"mismatched end tag");
        SkipSpace();
        if (pos_ >= s_.size() || s_[pos_] != L'>') return Fail(L"'>' expected");
        ++pos_;
        return true;
    }

    // Everything up to this element's end tag; stops with pos_ at "</".
    bool ParseContent(CXmlNode& node, int depth) {
        while (pos_ < s_.size()) {
            wchar_t c = s_[pos_];
            if (c == L'&') {
                if (!ParseReference(node.text)) return false;
            } else if (c != L'<') {
                // Character data from between child elements is joined into one string; comments
                // and processing instructions add nothing.
                node.text.push_back(c);
                ++pos_;
            } else if (At(L"</")) {
                return true;
            } else if (At(L"<!--")) {
                if (!SkipComment()) return false;
            } else if (At(L"<![CDATA[")) {
                size_t start = pos_ + 9;
                pos_ = start;
                if (!SkipPast(L"]]>", L"unterminated CDATA")) return false;
                // CDATA is copied without reference decoding. For <![CDATA[x]]>, start is just
                // after the opener and pos_ ends 4 characters later, so the length pos_ - 3 -
                // start is 1.
                node.text.append(s_, start, pos_ - 3 - start);
            } else if (At(L"<?")) {
                if (!SkipPast(L"?>", L"unterminated processing instruction")) return false;
            } else {
                // Any other '<' is taken as a child start tag. Forms such as "<!X" or "< " then
                // fail in ParseName with "name expected".
                node.children.emplace_back();
                if (!ParseElement(node.children.back(), depth + 1)) return false;
            }
        }
        // Running out of text before "</" means the end tag is missing.
        return Fail(L"unterminated element");
    }

    // Refers to the caller's decoded text, which must outlive the parser.
    const std::wstring& s_;
    size_t pos_ = 0;
    std::wstring message_;
    size_t errorPos_ = 0;
};

} // namespace

// A linear search that returns the first matching name. The pointer stays valid until the
// attributes vector or that string changes.
const wchar_t* CXmlNode::Attribute(std::wstring_view attrName) const {
    for (const auto& attr : attributes)
        if (attr.first == attrName) return attr.second.c_str();
    return nullptr;
}

bool ParseXml(const void* data, size_t size, CXmlNode& root, std::wstring* error) {
    // The root is reset before parsing and again on every failure, so callers never see a partly
    // built tree.
    root = CXmlNode{};
    std::wstring message;
    try {
        std::wstring text;
        // A null pointer with size 0 is decoded as an empty document and fails with "no document
        // element". With a non-zero size it is refused outright, and that message has no line
        // prefix.
        if (data == nullptr && size != 0) {
            message = L"no data";
        } else if (DecodeText(static_cast<const unsigned char*>(data), size, text, message)) {
            Parser parser(text);
            if (parser.ParseDocument(root)) return true;
            message = parser.Message();
        }
    } catch (const std::bad_alloc&) {
        message = L"out of memory";
    }
    root = CXmlNode{};
    if (error != nullptr) *error = message;
    return false;
}
