// Tables of cases for the rows' text, the blocks' line breaks, the folder name and the ANSI bytes.
#include <doctest.h>

#include "capturo/ocr/ResultText.h"

TEST_CASE("the rows' text is every row followed by a line feed") {
    CHECK(JoinRowsText({L"ab", L"cd"}) == L"ab\ncd\n");
    CHECK(JoinRowsText({}).empty());
    CHECK(JoinRowsText({L""}) == L"\n");
}

TEST_CASE("a block's text loses its line breaks on the way into its row") {
    struct Case { const char* ansi; const wchar_t* row; };
    const Case cases[] = {
        {"x\r\ny", L"xy"}, {"\n\n", L""}, {"", L""}, {"a\rb\nc", L"abc"}, {"plain", L"plain"},
        {"\xd6\xd0\xce\xc4", L"中文"},  // code page 936
    };
    for (const Case& c : cases) {
        CAPTURE(c.ansi);
        CHECK(RowTextFromBlock(c.ansi, 936) == c.row);
    }
    CHECK(RowTextFromBlock(nullptr, 936).empty());
}

TEST_CASE("the result folder is named from the local time without padding") {
    SYSTEMTIME t{};
    t.wYear = 2024; t.wMonth = 3; t.wDay = 5; t.wHour = 9; t.wMinute = 7; t.wSecond = 2;
    CHECK(ResultFolderName(t) == L"202435972_OCR");
    t.wMonth = 12; t.wDay = 31; t.wHour = 23; t.wMinute = 59; t.wSecond = 59;
    CHECK(ResultFolderName(t) == L"20241231235959_OCR");
}

TEST_CASE("clipboard bytes are sized from the converted text, with one zero byte") {
    struct Case { const wchar_t* text; std::string bytes; };
    const Case cases[] = {
        {L"ab\ncd\n", std::string("ab\ncd\n", 7)},
        {L"", std::string("\0", 1)},
        {L"中文", std::string("\xd6\xd0\xce\xc4\0", 5)},
        {L"\u20ac", std::string("\x80\0", 2)},   // the euro sign is one byte in 936
    };
    for (const Case& c : cases)
        CHECK(ClipboardTextBytes(c.text, 936) == c.bytes);
    CHECK(ToCodePage(L"中文", 936) == "\xd6\xd0\xce\xc4");
    CHECK(ToCodePage(L"\u0e01", 1252) == "?");  // a character the code page lacks
    // Long text: its bytes, not twice its characters plus one.
    const std::wstring longText(100000, L'a');
    CHECK(ClipboardTextBytes(longText, 936).size() == 100001);
}
