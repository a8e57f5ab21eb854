// What the uninstaller's pure path logic asks of the system: its folders, its computer name and
// its comparison of file names.
#include <windows.h>
#include <shlobj.h>

#include "Placeholders.h"
#include "SafetyChecks.h"
#include "UninstPaths.h"

namespace uninst {

// The lengths are passed explicitly, and TRUE makes the ordinal compare ignore case.
bool SamePathText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

static std::wstring SpecialFolder(int csidl) {
    // CSIDL_FLAG_CREATE asks the shell to create the folder when it does not yet exist.
    wchar_t path[MAX_PATH] = {};
    // A folder the system cannot report becomes an empty text.
    if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

static std::wstring SystemPlaceholderValue(int index) {
    static const int kFolders[] = {CSIDL_COMMON_APPDATA, CSIDL_COMMON_DESKTOPDIRECTORY,
                                   CSIDL_DESKTOPDIRECTORY, CSIDL_APPDATA, CSIDL_PROGRAMS};
    // Indexes 0 to 4 pick from kFolders in order, 5 gives the system directory, and any higher
    // index gives the computer name.
    if (index < 5) return SpecialFolder(kFolders[index]);
    wchar_t buffer[MAX_PATH] = {};
    if (index == 5) return GetSystemDirectoryW(buffer, MAX_PATH) ? buffer : L"";
    DWORD size = MAX_PATH;
    // size goes in as the buffer's length in characters and comes back as the name's length.
    return GetComputerNameW(buffer, &size) ? buffer : L"";
}

std::wstring ExpandFolderPlaceholders(const std::wstring& text) {
    // This hands the system's values to the overload that takes a value function.
    return ExpandFolderPlaceholders(text, SystemPlaceholderValue);
}

static void AddFolder(std::vector<std::wstring>& out, const wchar_t* path) {
    // Null and empty paths are skipped, so a failed lookup adds no entry.
    if (path && *path) out.emplace_back(path);
}

static void AddSpecialFolders(std::vector<std::wstring>& out) {
    static const int kFolders[] = {
        CSIDL_WINDOWS,
        CSIDL_SYSTEM,
        CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROGRAM_FILES_COMMONX86,
        CSIDL_PROFILE,
        CSIDL_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,
        CSIDL_MYPICTURES,
        CSIDL_MYMUSIC,
        CSIDL_MYVIDEO,
        CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,
        CSIDL_PROGRAMS,
        CSIDL_STARTMENU,
        CSIDL_STARTUP,
        CSIDL_FAVORITES,
        CSIDL_TEMPLATES,
        CSIDL_FONTS,
        CSIDL_COMMON_APPDATA,
        CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_COMMON_DOCUMENTS,
        CSIDL_COMMON_PROGRAMS,
        CSIDL_COMMON_STARTMENU,
    };
    // Unlike SpecialFolder, this passes no create flag, so a folder the system cannot report is
    // simply left out.
    for (int id : kFolders) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) AddFolder(out, path);
    }
}

static void AddDownloads(std::vector<std::wstring>& out) {
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path))) AddFolder(out, path);
    // The buffer is freed whether or not the call succeeded, and freeing null does nothing.
    CoTaskMemFree(path);
}

std::vector<std::wstring> SystemProtectedFolders() {
    std::vector<std::wstring> out;
    // The extra character gives GetTempPathW room for a MAX_PATH path with its trailing "\". One
    // buffer is reused, and AddFolder copies each result before the next call overwrites it.
    wchar_t path[MAX_PATH + 1] = {};
    if (GetWindowsDirectoryW(path, MAX_PATH)) AddFolder(out, path);
    if (GetSystemDirectoryW(path, MAX_PATH)) AddFolder(out, path);
    if (GetTempPathW(MAX_PATH + 1, path)) AddFolder(out, path);
    AddSpecialFolders(out);
    AddDownloads(out);
    // The folder of all profiles: the parent of this user's profile.
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path))) {
        // For example "C:\Users\bob" gives "C:\Users", so removing the folder of all profiles is
        // refused too.
        AddFolder(out, RemoveLastPathElement(path).c_str());
    }
    return out;
}

} // namespace uninst
