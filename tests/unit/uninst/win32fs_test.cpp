// The Win32 file system of the removal, on real folders in the temporary folder.
#include <doctest.h>
#include <windows.h>

#include "uninst/core/Removal.h"
#include "uninst/core/Win32FileSystem.h"

using namespace uninst;

namespace {

// Checks the Win32 file system used by the removal: two path helpers by table, then whole removals
// on real folders made in the temporary folder. CNoProgress discards progress, so
// RemoveInstallFolder runs without a window. Each real case names its folder after the process id,
// so two runs at once use different folders, and it deletes what is left at its end.
class CNoProgress : public IRemovalProgress {
  public:
    void SelectPage(int) override {}
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    void SetText(const std::wstring&) override {}
};

// GetTempPathW returns the path with a trailing backslash, so names are appended directly.
std::wstring TempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

void WriteFile(const std::wstring& path) {
    // Creates or truncates an empty file with no sharing and closes it at once; a failure stops
    // the test case.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(h != INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST_CASE("SameFinalPath drops the long-path prefix and ignores case") {
    struct Case {
        const wchar_t* finalPath;
        const wchar_t* expected;
        bool same;
    } cases[] = {
        {L"\\\\?\\C:\\Inst\\x.dll", L"C:\\inst\\X.DLL", true},
        {L"\\\\?\\UNC\\srv\\share\\x", L"\\\\srv\\share\\x", true},
        {L"\\\\?\\Z:\\tmp\\outside\\x", L"C:\\inst\\x", false},
        {L"C:\\inst\\x", L"C:\\inst\\x", true},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.finalPath));
        CHECK(SameFinalPath(c.finalPath, c.expected) == c.same);
    }
}

TEST_CASE("NtPathOf names drive, long and network paths in the NT namespace, nothing else") {
    struct Case {
        const wchar_t* path;
        const wchar_t* ntPath;
    } cases[] = {
        {L"C:\\inst\\x.dll", L"\\??\\C:\\inst\\x.dll"},
        {L"\\\\?\\C:\\inst\\x.dll", L"\\??\\C:\\inst\\x.dll"},
        {L"\\\\?\\UNC\\srv\\share\\x", L"\\??\\UNC\\srv\\share\\x"},
        {L"\\\\srv\\share\\x", L"\\??\\UNC\\srv\\share\\x"},
        {L"\\\\.\\C:\\x", L""},
        {L"inst\\x.dll", L""},
        {L"C:x.dll", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.path));
        CHECK(NtPathOf(c.path) == c.ntPath);
    }
}

TEST_CASE("a real tree goes, a read-only file by way of the temporary folder") {
    std::wstring root = TempFolder() + L"uninst-unit-" + std::to_wstring(GetCurrentProcessId());
    std::wstring inst = root + L"\\";
    REQUIRE(CreateDirectoryW(root.c_str(), nullptr));
    REQUIRE(CreateDirectoryW((inst + L"sub").c_str(), nullptr));
    WriteFile(inst + L"a.txt");
    WriteFile(inst + L"sub\\b.txt");
    std::wstring readOnly = inst + L"sub\\ro-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    WriteFile(readOnly);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);

    CWin32FileSystem fs;
    CHECK_FALSE(fs.IsLink(inst + L"a.txt"));
    // A path that does not exist is reported as a link.
    CHECK(fs.IsLink(inst + L"missing.txt"));
    CNoProgress progress;
    RemoveInstallFolder(fs, progress, inst);

    CHECK_FALSE(Exists(root));
    // The read-only file is expected in the temporary folder under its own name, where the process
    // id keeps it apart from other files. It must lose the read-only flag before it can be
    // deleted.
    std::wstring moved = TempFolder() + readOnly.substr(readOnly.rfind(L'\\') + 1);
    CHECK(Exists(moved));
    SetFileAttributesW(moved.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(moved.c_str());
}

TEST_CASE("a folder that took a listed file's place is neither deleted nor moved") {
    std::wstring root = TempFolder() + L"uninst-swap-" + std::to_wstring(GetCurrentProcessId());
    std::wstring inst = root + L"\\";
    REQUIRE(CreateDirectoryW(root.c_str(), nullptr));
    WriteFile(inst + L"x.dat");

    CWin32FileSystem fs;
    std::vector<tagFolderItem> items;
    REQUIRE(fs.ListFolder(inst, items));
    REQUIRE(DeleteFileW((inst + L"x.dat").c_str()));
    // The listed file is replaced by a folder holding a file after the listing was taken, so the
    // removal meets a folder where it listed a file.
    REQUIRE(CreateDirectoryW((inst + L"x.dat").c_str(), nullptr));
    WriteFile(inst + L"x.dat\\inner.txt");

    RemoveFileOrMoveAside(fs, inst + L"x.dat");
    CHECK(Exists(inst + L"x.dat\\inner.txt"));
    CHECK_FALSE(Exists(inst + L"x.dat.del"));

    DeleteFileW((inst + L"x.dat\\inner.txt").c_str());
    RemoveDirectoryW((inst + L"x.dat").c_str());
    RemoveDirectoryW(root.c_str());
}
