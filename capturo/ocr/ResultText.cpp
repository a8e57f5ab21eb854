// The recognised text on its way out (see the header).
#include "capturo/ocr/ResultText.h"

#include <cstdio>
#include <cstring>
#include <new>

std::wstring RowTextFromBlock(const char* ansiText, UINT codePage) {
    // Null and empty input return before converting, because a zero-length conversion call would
    // fail.
    if (!ansiText || !*ansiText) return {};
    const int length = int(std::strlen(ansiText));
    // The first call only measures. The explicit length keeps the terminating zero out of the
    // result.
    const int n = MultiByteToWideChar(codePage, 0, ansiText, length, nullptr, 0);
    // Bytes the code page cannot convert make the whole row empty.
    if (n <= 0) return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(codePage, 0, ansiText, length, wide.data(), n);
    std::wstring row;
    row.reserve(wide.size());
    for (wchar_t c : wide)
        if (c != L'\r' && c != L'\n') row.push_back(c);
    return row;
}

std::wstring JoinRowsText(const std::vector<std::wstring>& rows) {
    std::wstring text;
    for (const std::wstring& row : rows) {
        text += row;
        text += L'\n';
    }
    return text;
}

std::wstring ResultFolderName(const SYSTEMTIME& t) {
    wchar_t name[96];
    // Fields are printed without padding or separators, so month 1 and day 12 give the same digits
    // as month 11 and day 2.
    swprintf(name, 96, L"%d%d%d%d%d%d_OCR", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return name;
}

std::wstring ResultFolderCandidate(const std::wstring& base, int n) {
    // n of 0 or 1 gives the base itself; n 2 gives "<base>_2".
    return n <= 1 ? base : base + L"_" + std::to_wstring(n);
}

std::optional<std::string> ToCodePage(const std::wstring& text, UINT codePage) {
    // Empty text and a failed measure both give an empty string, not nullopt. Only a failed
    // allocation yields nullopt.
    if (text.empty()) return std::string();
    const int n =
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    try {
        std::string bytes(size_t(n), '\0');
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> ClipboardTextBytes(const std::wstring& text, UINT codePage) {
    std::optional<std::string> bytes = ToCodePage(text, codePage);
    if (!bytes) return std::nullopt;
    try {
        // The conversion writes no terminator of its own, so the one zero byte is added here.
        bytes->push_back('\0');
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}

namespace {

// Encodes a code point in one to four bytes by its range. U+00E9 becomes 0xC3 0xA9: 0xC0 | (0xE9
// >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        switch (c) {
        // The named escapes continue the loop, skipping the range checks below.
        case L'"':
            out += "\\\"";
            continue;
        case L'\\':
            out += "\\\\";
            continue;
        case L'\n':
            out += "\\n";
            continue;
        case L'\r':
            out += "\\r";
            continue;
        case L'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unsigned long)(c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> ResultJson(const std::vector<tagResultBlock>& blocks) {
    try {
        std::string out = "{\"blocks\": [";
        for (size_t i = 0; i < blocks.size(); ++i) {
            const tagResultBlock& b = blocks[i];
            char head[160];
            // Every block but the first is preceded by a comma, and each starts on its own line
            // indented by two spaces.
            std::snprintf(head, sizeof head,
                          "%s\n  {\"number\": %d, \"box\": {\"left\": %ld, \"top\": %ld, \"right\": %ld, "
                          "\"bottom\": %ld}, \"text\": ",
                          i ? "," : "", b.number, b.box.left, b.box.top, b.box.right, b.box.bottom);
            out += head;
            out += JsonString(b.text);
            out += ", \"confidence\": " + std::to_string(b.confidence) + "}";
        }
        // An empty list gives {"blocks": []} on one line.
        out += blocks.empty() ? "]}\n" : "\n]}\n";
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

const wchar_t* EmptyResultsLine(int engineResult, size_t rowCount) {
    // Rows always win; only with none does the engine result choose the line.
    if (rowCount > 0) return nullptr;
    return engineResult < 0 ? L"识别引擎不可用" : L"未识别到文字";
}
