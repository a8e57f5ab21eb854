// "main.ini" through the private-profile functions: round trips, bad values, bad places.
#include <doctest.h>

#include "capturo/annotate/StyleSettings.h"
#include "gdiplus_fixture.h"

namespace {

constexpr uint32_t kBlue = 0xFF3894E4;

// Reads one key from the Info section with default -999, a value no case expects, so a missing key
// fails its check.
int ReadKey(const std::wstring& ini, const wchar_t* key) {
    return static_cast<int>(::GetPrivateProfileIntW(L"Info", key, -999, ini.c_str()));
}

// A fresh file per case; the profile functions cache nothing we rely on.
std::wstring FreshIni(const std::string& text) {
    const std::wstring path = TempPath(L"annotate_styles_test.ini");
    ::DeleteFileW(path.c_str());
    // An empty text leaves no file at all, the state of a first run.
    if (!text.empty()) WriteFileText(path, text);
    return path;
}

// True only when every width is 2 and every colour is kDefaultColor.
bool AllDefaults(const tagToolStyles& s) {
    for (int w : s.widths)
        if (w != 2) return false;
    for (uint32_t c : s.colors)
        if (c != kDefaultColor) return false;
    return true;
}

} // namespace

// Non-default values are set first, so the check shows LoadStyles replaces them when the file is
// absent.
TEST_CASE("first run without a file: red and width 2 everywhere") {
    tagToolStyles styles;
    styles.widths[0] = 8;
    styles.colors[4] = kBlue;
    LoadStyles(FreshIni(""), styles);
    CHECK(AllDefaults(styles));
}

// Styles are indexed by kind - 1. Colours are saved as numbers rather than as ARGB, kBlue as 14
// and kDefaultColor as 11, while widths are written as they are. The checks cover five colour keys
// and four width keys, and reading the file back must restore the same values.
TEST_CASE("the arrow made large and blue is saved as 14 and 8, the rest as 11 and 2") {
    const std::wstring ini = FreshIni("");
    tagToolStyles styles;
    LoadStyles(ini, styles);
    styles.colors[kKindArrow - 1] = kBlue;
    styles.widths[kKindArrow - 1] = 8;
    SaveStyles(ini, styles);
    struct Case {
        const wchar_t* key;
        int value;
    };
    const Case cases[] = {{L"RectangleColor", 11}, {L"EllipseColor", 11}, {L"ArrowColor", 14},
                          {L"BrushColor", 11},     {L"TextColor", 11},    {L"RectangleWidth", 2},
                          {L"EllipseWidth", 2},    {L"ArrowWidth", 8},    {L"BrushWidth", 2}};
    for (const Case& c : cases) {
        CAPTURE(doctest::toString(c.value));
        CHECK(ReadKey(ini, c.key) == c.value);
    }
    tagToolStyles back;
    LoadStyles(ini, back);
    for (int i = 0; i < 4; ++i)
        CHECK(back.widths[i] == styles.widths[i]);
    for (int i = 0; i < 5; ++i)
        CHECK(back.colors[i] == styles.colors[i]);
}

// Colour numbers 0 and 17 fall back to the default while 16 is kept; widths 1 through 100 are
// kept, while 0, 101, negatives, INT_MAX, overflowing and non-numeric text become 2. After saving,
// writtenBack is what the key holds, so a fallback colour is written as 11 and a fallback width as
// 2. Keys under another section are ignored.
TEST_CASE("values read from the file") {
    struct Case {
        const char* name;
        std::string text;
        int kind;
        bool color;
        // int64_t holds both a colour and a width expectation.
        int64_t expected;
        int writtenBack;
    };
    const Case cases[] = {
        {"index 0 is red", "[Info]\r\nRectangleColor=0\r\n", kKindRectangle, true, kDefaultColor, 11},
        {"index 17 is red", "[Info]\r\nRectangleColor=17\r\n", kKindRectangle, true, kDefaultColor, 11},
        {"index 16 is cyan", "[Info]\r\nTextColor=16\r\n", kKindText, true, 0xFF16DCDC, 16},
        {"text is red", "[Info]\r\nEllipseColor=blue\r\n", kKindEllipse, true, kDefaultColor, 11},
        {"a huge index is red", "[Info]\r\nBrushColor=99999999999999999999\r\n", kKindBrush, true,
         kDefaultColor, 11},
        {"a negative index is red", "[Info]\r\nArrowColor=-14\r\n", kKindArrow, true, kDefaultColor, 11},
        {"width 5 kept", "[Info]\r\nBrushWidth=5\r\n", kKindBrush, false, 5, 5},
        {"width 3 kept", "[Info]\r\nArrowWidth=3\r\n", kKindArrow, false, 3, 3},
        {"width 1 kept", "[Info]\r\nArrowWidth=1\r\n", kKindArrow, false, 1, 1},
        {"width 100 kept", "[Info]\r\nArrowWidth=100\r\n", kKindArrow, false, 100, 100},
        {"width 101 is 2", "[Info]\r\nArrowWidth=101\r\n", kKindArrow, false, 2, 2},
        {"width 0 is 2", "[Info]\r\nEllipseWidth=0\r\n", kKindEllipse, false, 2, 2},
        {"negative width is 2", "[Info]\r\nRectangleWidth=-7\r\n", kKindRectangle, false, 2, 2},
        {"huge width is 2", "[Info]\r\nBrushWidth=99999999999999999999\r\n", kKindBrush, false, 2, 2},
        {"the largest int is 2", "[Info]\r\nBrushWidth=2147483647\r\n", kKindBrush, false, 2, 2},
        {"garbage width is 2", "[Info]\r\nArrowWidth=wide\r\n", kKindArrow, false, 2, 2},
        {"missing section", "[Other]\r\nArrowWidth=8\r\nArrowColor=14\r\n", kKindArrow, false, 2, 2},
        {"not an ini file", std::string("\x01\x02\xff\xfe garbage\r\n=\r\n[\r\n", 20), kKindArrow, false, 2,
         2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const std::wstring ini = FreshIni(c.text);
        tagToolStyles styles;
        LoadStyles(ini, styles);
        if (c.color) {
            CHECK(styles.colors[c.kind - 1] == static_cast<uint32_t>(c.expected));
        } else {
            CHECK(styles.widths[c.kind - 1] == c.expected);
        }
        SaveStyles(ini, styles);
        // Finds the key for this kind and colour-or-width flag; if several match the last one
        // wins, and REQUIRE stops the case if none does.
        const tagSettingsKey* key = nullptr;
        for (const tagSettingsKey& k : kSettingsKeys) {
            if (k.kind == c.kind && k.isColor == c.color) key = &k;
        }
        REQUIRE(key != nullptr);
        CHECK(ReadKey(ini, key->name) == c.writtenBack);
    }
}

// Saving rewrites only the style keys: an unrelated key in Info and a whole other section survive
// it.
TEST_CASE("saving leaves other keys alone and does not fail without a folder") {
    const std::wstring ini = FreshIni("[Info]\r\nFavourite=yes\r\n[Window]\r\nLeft=10\r\n");
    SaveStyles(ini, tagToolStyles{});
    wchar_t value[32] = {};
    ::GetPrivateProfileStringW(L"Info", L"Favourite", L"", value, 32, ini.c_str());
    CHECK(std::wstring(value) == L"yes");
    CHECK(::GetPrivateProfileIntW(L"Window", L"Left", 0, ini.c_str()) == 10);

    // A path in a folder that does not exist: saving must not create the file, and loading gives
    // defaults. An empty path is accepted by both calls and leaves the defaults as they were.
    const std::wstring nowhere = TempPath(L"annotate_no_such_folder\\main.ini");
    SaveStyles(nowhere, tagToolStyles{});
    CHECK_FALSE(FileExists(nowhere));
    tagToolStyles styles;
    LoadStyles(nowhere, styles);
    CHECK(AllDefaults(styles));
    LoadStyles(L"", styles);
    SaveStyles(L"", styles);
    CHECK(AllDefaults(styles));
}

TEST_CASE("a file locked by another handle is left as it was, with no copy beside it") {
    const std::string original = "[Info]\r\nArrowColor=14\r\n[Mine]\r\nkeep=1\r\n";
    struct Case {
        const char* name;
        DWORD share;
    };
    const Case cases[] = {{"no sharing", 0}, {"shared for reading only", FILE_SHARE_READ}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const std::wstring ini = FreshIni(original);
        {
            // Another handle holds the file open during the save, with no sharing or with reading
            // shared only; the block keeps that handle to the save.
            uilib::KernelHandle holder(
                ::CreateFileW(ini.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr));
            REQUIRE(holder);
            tagToolStyles styles;
            styles.widths[kKindArrow - 1] = 8;
            SaveStyles(ini, styles);
        }
        // The file keeps its exact bytes, and no file named with ".tmp" added to its path is left
        // beside it.
        const std::vector<uint8_t> bytes = ReadFileBytes(ini);
        CHECK(std::string(bytes.begin(), bytes.end()) == original);
        CHECK_FALSE(FileExists(ini + L".tmp"));
    }
}
