// Which running programs and which Run value belong to the folder being removed.
#include <doctest.h>
#include <windows.h>

#include "uninst/core/RunningInstances.h"

using namespace uninst;

namespace {
// Table checks for telling whether a path, a running program's image or the program of a Run value
// lies in the installation folder, all against one folder under Program Files.
constexpr wchar_t kFolder[] = L"C:\\Program Files\\Capturo\\";
}

TEST_CASE("a path lies under the folder only inside it") {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool under;
    } cases[] = {
        {L"C:\\Program Files\\Capturo\\Capturo.exe", kFolder, true},
        {L"C:\\Program Files\\Capturo\\Capturo.exe", L"C:\\Program Files\\Capturo", true},
        {L"c:/program files/capturo/sub/Capturo.exe", kFolder, true},
        {L"\\\\?\\C:\\Program Files\\Capturo\\Capturo.exe", kFolder, true},
        {L"C:\\Program Files\\Capturo", kFolder, false},
        {L"C:\\Program Files\\Capturo\\", kFolder, false},
        {L"C:\\Program Files\\Capturo2\\Capturo.exe", kFolder, false},
        {L"C:\\Program Files\\Capt\\Capturo.exe", kFolder, false},
        {L"D:\\Program Files\\Capturo\\Capturo.exe", kFolder, false},
        {L"Capturo.exe", kFolder, false},
        {L"", kFolder, false},
        {L"C:\\Program Files\\Capturo\\Capturo.exe", L"", false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.path));
        CAPTURE(std::wstring(c.folder));
        CHECK(IsPathUnderFolder(c.path, c.folder) == c.under);
    }
}

TEST_CASE("only a Capturo.exe of the folder is one of its instances") {
    struct Case {
        const wchar_t* image;
        bool ours;
    } cases[] = {
        {L"C:\\Program Files\\Capturo\\Capturo.exe", true},
        {L"C:\\PROGRAM FILES\\CAPTURO\\CAPTURO.EXE", true},
        {L"C:\\Program Files\\Capturo\\Uninst.exe", false},
        {L"C:\\Program Files\\Capturo\\Capturo.exe.del", false},
        {L"C:\\Other\\Capturo.exe", false},
        {L"C:\\Program Files\\Capturo2\\Capturo.exe", false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.image));
        // Only an image named Capturo.exe, in any case and lying under the folder, counts; the
        // uninstaller and a .del copy in the same folder do not.
        CHECK(IsCapturoOfFolder(c.image, kFolder) == c.ours);
    }
}

TEST_CASE("the program a Run value starts, and whether it lies in the folder") {
    struct Case {
        const wchar_t* value;
        const wchar_t* program;
        bool into;
    } cases[] = {
        {L"\"C:\\Program Files\\Capturo\\Capturo.exe\" -autorun", L"C:\\Program Files\\Capturo\\Capturo.exe",
         true},
        {L"  \"C:\\Program Files\\Capturo\\Capturo.exe\"", L"C:\\Program Files\\Capturo\\Capturo.exe", true},
        {L"\"D:\\Tools\\Capturo\\Capturo.exe\" -autorun", L"D:\\Tools\\Capturo\\Capturo.exe", false},
        {L"D:\\Tools\\Capturo.exe -autorun", L"D:\\Tools\\Capturo.exe", false},
        // Unquoted with a blank: the program is taken to end at the blank, so nothing is removed.
        {L"C:\\Program Files\\Capturo\\Capturo.exe -autorun", L"C:\\Program", false},
        {L"\"C:\\Program Files\\Capturo\\Capturo.exe -autorun", L"", false},
        {L"", L"", false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.value));
        // A quoted program ends at its closing quote, with leading blanks skipped, and an unquoted
        // one ends at the first blank. A quote that never closes gives an empty program, and an
        // empty program never points into the folder.
        CHECK(ProgramOfRunValue(c.value) == c.program);
        CHECK(RunValuePointsInto(c.value, kFolder) == c.into);
    }
}
