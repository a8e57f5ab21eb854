// Tables of cases for the rows' text, the blocks' line breaks, the folder name and the ANSI bytes.
#include <doctest.h>

#include "capturo/ocr/ResultText.h"

TEST_CASE("the rows' text is every row followed by a line feed") {
    // The last row gets a line feed too. No rows give an empty string, and one empty row gives a
    // lone line feed.
    CHECK(JoinRowsText({L"ab", L"cd"}) == L"ab\ncd\n");
    CHECK(JoinRowsText({}).empty());
    CHECK(JoinRowsText({L""}) == L"\n");
}

TEST_CASE("a block's text loses its line breaks on the way into its row") {
    struct Case {
        const char* ansi;
        const wchar_t* row;
    };
    const Case cases[] = {
        {"x\r\ny", L"xy"},   {"\n\n", L""},       {"", L""},
        {"a\rb\nc", L"abc"}, {"plain", L"plain"}, {"\xd6\xd0\xce\xc4", L"中文"}, // code page 936
    };
    for (const Case& c : cases) {
        CAPTURE(c.ansi);
        // Every CR and LF is dropped, not replaced, so "x\r\ny" joins to "xy". A null text gives
        // an empty row.
        CHECK(RowTextFromBlock(c.ansi, 936) == c.row);
    }
    CHECK(RowTextFromBlock(nullptr, 936).empty());
}

TEST_CASE("the result folder is named from the local time without padding") {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 9;
    t.wMinute = 7;
    t.wSecond = 2;
    // No field is padded, so 9:07:02 becomes "972".
    CHECK(ResultFolderName(t) == L"202435972_OCR");
    t.wMonth = 12;
    t.wDay = 31;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 59;
    CHECK(ResultFolderName(t) == L"20241231235959_OCR");
}

TEST_CASE("clipboard bytes are sized from the converted text, with one zero byte") {
    struct Case {
        const wchar_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {L"ab\ncd\n", std::string("ab\ncd\n", 7)},
        {L"", std::string("\0", 1)},
        {L"中文", std::string("\xd6\xd0\xce\xc4\0", 5)},
        {L"\u20ac", std::string("\x80\0", 2)}, // the euro sign is one byte in 936
    };
    for (const Case& c : cases)
        CHECK(ClipboardTextBytes(c.text, 936) == c.bytes);
    CHECK(ToCodePage(L"中文", 936) == "\xd6\xd0\xce\xc4");
    // Code page 1252 has no Thai letter, and the conversion puts "?" in its place.
    CHECK(ToCodePage(L"\u0e01", 1252) == "?"); // a character the code page lacks
    // Long text: its bytes, not twice its characters plus one.
    const std::wstring longText(100000, L'a');
    // 100000 one-byte characters plus the zero byte give 100001, not 200001.
    CHECK(ClipboardTextBytes(longText, 936)->size() == 100001);
}

TEST_CASE("a result folder's name that is taken gets a suffix from 2 on") {
    struct Case {
        int n;
        const wchar_t* name;
    };
    const Case cases[] = {{1, L"C:\\out\\2026111123_OCR"},
                          {2, L"C:\\out\\2026111123_OCR_2"},
                          {3, L"C:\\out\\2026111123_OCR_3"},
                          {12, L"C:\\out\\2026111123_OCR_12"}};
    // Candidate 1 is the bare name; from 2 on, "_n" is appended.
    for (const Case& c : cases)
        CHECK(ResultFolderCandidate(L"C:\\out\\2026111123_OCR", c.n) == c.name);
    // Different moments, one name: why a name that is taken is never taken over.
    SYSTEMTIME a{}, b{};
    a.wYear = b.wYear = 2026;
    a.wMonth = 1;
    a.wDay = 11;
    b.wMonth = 11;
    b.wDay = 1;
    a.wHour = b.wHour = 1;
    a.wMinute = b.wMinute = 2;
    a.wSecond = b.wSecond = 3;
    // Both give 2026111123_OCR.
    CHECK(ResultFolderName(a) == ResultFolderName(b));
}

TEST_CASE("JSON strings escape quotes, backslashes and control characters and carry UTF-8") {
    struct Case {
        std::wstring text;
        std::string json;
    };
    const Case cases[] = {
        {L"", "\"\""},
        {L"plain", "\"plain\""},
        {L"say \"hi\"", "\"say \\\"hi\\\"\""},
        {L"C:\\out", "\"C:\\\\out\""},
        {L"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::wstring(L"\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::wstring(1, L'\0'), "\"\\u0000\""},
        {L"中文", "\"\xe4\xb8\xad\xe6\x96\x87\""},
        {L"\u00e9/", "\"\xc3\xa9/\""},
        {L"\U0001F600", "\"\xf0\x9f\x98\x80\""}, // a surrogate pair becomes one character
        {std::wstring(1, wchar_t(0xD800)) + L"x", "\"\xef\xbf\xbdx\""}, // a lone surrogate
        {std::wstring(1, wchar_t(0xDC00)), "\"\xef\xbf\xbd\""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.json);
        CHECK(JsonString(c.text) == c.json);
    }
}

TEST_CASE("result.json lists every block with its number, box, text and confidence") {
    const std::vector<tagResultBlock> blocks = {{1, RECT{20, 20, 180, 50}, L"中文\"识别\"", 91},
                                                {2, RECT{-3, 80, 300, 120}, L"", 0}};
    const std::optional<std::string> json = ResultJson(blocks);
    REQUIRE(json);
    // One block a line, indented two spaces, with a comma after all but the last. A negative
    // coordinate and an empty text are written as they are.
    CHECK(*json ==
          "{\"blocks\": [\n"
          "  {\"number\": 1, \"box\": {\"left\": 20, \"top\": 20, \"right\": 180, \"bottom\": 50}, "
          "\"text\": \"\xe4\xb8\xad\xe6\x96\x87\\\"\xe8\xaf\x86\xe5\x88\xab\\\"\", \"confidence\": 91},\n"
          "  {\"number\": 2, \"box\": {\"left\": -3, \"top\": 80, \"right\": 300, \"bottom\": 120}, "
          "\"text\": \"\", \"confidence\": 0}\n"
          "]}\n");
    CHECK(ResultJson({}) == std::string("{\"blocks\": []}\n"));
}

TEST_CASE("an empty result says whether the engine found nothing or could not run") {
    struct Case {
        int result;
        size_t rows;
        const wchar_t* line;
    };
    // Any rows give null, even after a failure. With no rows, a negative result gives the
    // engine-unavailable line, and 0 or a positive result gives the nothing-found line.
    const Case cases[] = {
        {0, 0, L"未识别到文字"},
        {-1, 0, L"识别引擎不可用"},
        {-2, 0, L"识别引擎不可用"},
        {-3, 0, L"识别引擎不可用"},
        {3, 3, nullptr},
        {-3, 2, nullptr}, // a failure that read some lines
        {2, 0, L"未识别到文字"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.result);
        CAPTURE(c.rows);
        const wchar_t* line = EmptyResultsLine(c.result, c.rows);
        if (c.line) {
            REQUIRE(line);
            CHECK(std::wstring(line) == c.line);
        } else {
            CHECK(line == nullptr);
        }
    }
}
