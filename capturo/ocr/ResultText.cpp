// The recognised text on its way out (see the header).
#include "capturo/ocr/ResultText.h"

#include <cstdio>
#include <cstring>

std::wstring RowTextFromBlock(const char* ansiText, UINT codePage) {
    if (!ansiText || !*ansiText) return {};
    const int length = int(std::strlen(ansiText));
    const int n = MultiByteToWideChar(codePage, 0, ansiText, length, nullptr, 0);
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
    swprintf(name, 96, L"%d%d%d%d%d%d_OCR", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return name;
}

std::string ToCodePage(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::string ClipboardTextBytes(const std::wstring& text, UINT codePage) {
    std::string bytes = ToCodePage(text, codePage);
    bytes.push_back('\0');
    return bytes;
}
