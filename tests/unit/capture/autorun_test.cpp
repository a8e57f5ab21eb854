// Start with Windows: the Run value's text, and its write, read and removal in the registry.
#include <doctest.h>
#include <windows.h>

#include "capturo/app/AutoRun.h"

// Each path is checked three ways: the built value, ProgramOfAutoRunValue recovering exactly that
// path, and AutoRunValueStarts accepting it. The second path holds non-ASCII characters, so wide
// text must pass through unchanged.
TEST_CASE("the Run value quotes the path and asks for resident mode") {
    struct Case {
        const wchar_t* exe;
        const wchar_t* value;
    } cases[] = {
        {L"C:\\Program Files\\Capturo\\Capturo.exe", L"\"C:\\Program Files\\Capturo\\Capturo.exe\" -autorun"},
        {L"D:\\截图\\Capturo.exe", L"\"D:\\截图\\Capturo.exe\" -autorun"},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.exe));
        CHECK(BuildAutoRunValue(c.exe) == c.value);
        CHECK(ProgramOfAutoRunValue(BuildAutoRunValue(c.exe)) == c.exe);
        CHECK(AutoRunValueStarts(BuildAutoRunValue(c.exe), c.exe));
    }
}

// The cases show the rules. The path compares without regard to case. A leading space and a
// missing -autorun are both accepted. An unquoted value ends at the first space, so only
// "C:\Program" is read. An unclosed quote or an empty value gives an empty program and false.
TEST_CASE("the program of a Run value and whether it is this one") {
    const std::wstring exe = L"C:\\Program Files\\Capturo\\Capturo.exe";
    struct Case {
        const wchar_t* value;
        const wchar_t* program;
        bool starts;
    } cases[] = {
        {L"\"c:\\program files\\capturo\\CAPTURO.EXE\" -autorun", L"c:\\program files\\capturo\\CAPTURO.EXE",
         true},
        {L" \"C:\\Program Files\\Capturo\\Capturo.exe\"", L"C:\\Program Files\\Capturo\\Capturo.exe", true},
        {L"\"D:\\Other\\Capturo.exe\" -autorun", L"D:\\Other\\Capturo.exe", false},
        {L"C:\\Tools\\Capturo.exe -autorun", L"C:\\Tools\\Capturo.exe", false},
        {L"C:\\Program Files\\Capturo\\Capturo.exe -autorun", L"C:\\Program", false},
        {L"\"C:\\Program Files\\Capturo\\Capturo.exe", L"", false},
        {L"", L"", false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.value));
        CHECK(ProgramOfAutoRunValue(c.value) == c.program);
        CHECK(AutoRunValueStarts(c.value, exe) == c.starts);
    }
}

// This works on the real per-user Run key. The earlier value is read first and put back at the
// end. The second RemoveAutoRunValue checks that removing a value that is already gone still
// reports success.
TEST_CASE("the value is written, read back and removed") {
    const std::wstring before = ReadAutoRunValue();
    const std::wstring exe = L"C:\\Program Files\\Capturo Test\\Capturo.exe";
    REQUIRE(WriteAutoRunValue(exe));
    CHECK(ReadAutoRunValue() == BuildAutoRunValue(exe));
    CHECK(RemoveAutoRunValue());
    CHECK(ReadAutoRunValue().empty());
    CHECK(RemoveAutoRunValue());
    // The byte count includes the terminating null, as REG_SZ data needs.
    if (!before.empty())
        RegSetKeyValueW(HKEY_CURRENT_USER, kAutoRunKey, kAutoRunValueName, REG_SZ, before.c_str(),
                        static_cast<DWORD>((before.size() + 1) * sizeof(wchar_t)));
}

// A size over 3 keeps path[1] and the four-character substr in range. The ':' at index 1 means the
// path starts with a drive letter.
TEST_CASE("the executable's own path is full") {
    const std::wstring path = CurrentExePath();
    REQUIRE(path.size() > 3);
    CHECK(path[1] == L':');
    CHECK(path.substr(path.size() - 4) == L".exe");
}
