// The removal's file system on Win32, link-safe under Wine.
#include "Win32FileSystem.h"

#include <windows.h>
#include <winternl.h>

#include <cwchar>

#include "UninstPaths.h"
#include "uilib/core/Handles.h"
#include "uilib/core/Platform.h"

namespace uninst {

using uilib::KernelHandle;

bool RunningUnderWine() {
    return uilib::IsWine();
}

static std::wstring WithoutLongPrefix(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
    return path;
}

bool SameFinalPath(const std::wstring& finalPath, const std::wstring& expected) {
    return SamePathText(WithoutLongPrefix(finalPath), WithoutLongPrefix(expected));
}

// The DOS form (a drive letter) is the cheap one under Wine and names the drive, so a link to
// the same path on another drive cannot pass for the item itself. Volumes without a letter fall
// back to the NT form; a file and its folder in different forms never compare equal, which keeps
// such a file rather than risk its link target.
static std::wstring FinalPathOf(HANDLE handle) {
    wchar_t buffer[MAX_PATH * 4];
    for (DWORD volume : {VOLUME_NAME_DOS, VOLUME_NAME_NT}) {
        DWORD n = GetFinalPathNameByHandleW(handle, buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED | volume);
        if (n != 0 && n < MAX_PATH * 4) return std::wstring(buffer, n);
    }
    return {};
}

static constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
static constexpr DWORD kNotAPlainFile = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
static constexpr DWORD kOpenItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

static KernelHandle OpenItself(const std::wstring& path, DWORD access) {
    return KernelHandle(
        CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, kOpenItself, nullptr));
}

#ifndef FILE_OPEN_REPARSE_POINT
#define FILE_OPEN_REPARSE_POINT 0x00200000
#endif

std::wstring NtPathOf(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\??\\UNC\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return L"\\??\\" + path.substr(4);
    if (path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') return L"\\??\\" + path;
    if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' && path[2] != L'.')
        return L"\\??\\UNC\\" + path.substr(2);
    return {};
}

// The file itself (not a link's target) for deletion, refused when it is a folder. Asking for
// "no folder" while opening spares a query of the attributes, which under Wine costs as much
// as the delete itself.
static KernelHandle OpenFileForDelete(const std::wstring& path) {
    std::wstring ntPath = NtPathOf(path);
    if (ntPath.empty() || ntPath.size() * sizeof(wchar_t) > 0xFFFE) return KernelHandle();
    UNICODE_STRING name;
    name.Buffer = ntPath.data();
    name.Length = name.MaximumLength = static_cast<USHORT>(ntPath.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    const NTSTATUS status = NtCreateFile(
        &handle, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io, nullptr, 0, kShareAll,
        FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr,
        0);
    return KernelHandle(status >= 0 ? handle : INVALID_HANDLE_VALUE);
}

CWin32FileSystem::CWin32FileSystem(bool linksRemovable) : linksRemovable_(linksRemovable) {}

bool CWin32FileSystem::ListFolder(const std::wstring& folder, std::vector<tagFolderItem>& items) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileExW((folder + L"*.*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        items.push_back(
            {data.cFileName, isFolder, (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
            listedAsFolder_[folder + data.cFileName] = isFolder;
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return true;
}

bool CWin32FileSystem::IsFolder(const std::wstring& path) {
    auto listed = listedAsFolder_.find(path);
    if (listed != listedAsFolder_.end()) return listed->second;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const std::wstring* CWin32FileSystem::FolderFinalPath(const std::wstring& folder) {
    auto found = folderFinalPaths_.find(folder);
    if (found == folderFinalPaths_.end()) {
        // Links above the folder are resolved here too, so they do not count against its items.
        KernelHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        found = folderFinalPaths_.emplace(folder, handle ? FinalPathOf(handle.Get()) : std::wstring()).first;
    }
    return found->second.empty() ? nullptr : &found->second;
}

static std::wstring WithoutTrailingSeparator(const std::wstring& path) {
    return EndsWithSeparator(path) && path.size() > 1 ? path.substr(0, path.size() - 1) : path;
}

bool CWin32FileSystem::IsLinkByHandle(void* handle, const std::wstring& itemPath) {
    std::wstring path = WithoutTrailingSeparator(itemPath);
    const std::wstring* folder = FolderFinalPath(RemoveLastPathElement(path));
    std::wstring own = FinalPathOf(handle);
    if (!folder || own.empty()) return true;
    return !SameFinalPath(own, WithTrailingSeparator(*folder) + LastPathElement(path));
}

bool CWin32FileSystem::IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    KernelHandle handle = OpenItself(path, FILE_READ_ATTRIBUTES);
    return !handle || IsLinkByHandle(handle.Get(), path);
}

bool CWin32FileSystem::RemoveFile(const std::wstring& path) {
    listedAsFolder_.erase(path);
    if (linksRemovable_) return ::DeleteFileW(path.c_str()) != FALSE;
    // One handle both proves the file is no link and deletes it, which keeps the check cheap. A
    // folder link is a folder to the open; a file link shows itself by its final path.
    KernelHandle handle = OpenFileForDelete(path);
    if (!handle) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotAPlainFile)) return false;
        return !IsLink(path) && ::DeleteFileW(path.c_str());
    }
    if (IsLinkByHandle(handle.Get(), path)) return false;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &disposition, sizeof disposition) !=
           FALSE;
}

bool CWin32FileSystem::RemoveFolder(const std::wstring& path) {
    listedAsFolder_.erase(path);
    if (!linksRemovable_ && IsLink(path)) return false;
    return ::RemoveDirectoryW(path.c_str()) != FALSE;
}

bool CWin32FileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
    listedAsFolder_.erase(from);
    listedAsFolder_.erase(to);
    // Only files are moved aside; a folder that took a listed file's place stays where it is.
    DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (!linksRemovable_ && IsLink(from)) return false;
    return ::MoveFileW(from.c_str(), to.c_str()) != FALSE;
}

std::wstring CWin32FileSystem::TempFolder() {
    if (temp_.empty()) {
        wchar_t path[MAX_PATH + 1] = {};
        if (GetTempPathW(MAX_PATH + 1, path)) temp_ = path;
    }
    return temp_;
}

} // namespace uninst
