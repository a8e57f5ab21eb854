// The refusals that keep the uninstaller from removing anything but an installation folder.
// Pure; the system's folders are gathered in SystemFolders.cpp.
#include "SafetyChecks.h"

#include <cwctype>

#include "UninstPaths.h"

namespace uninst {

// Separators made "\", trailing ones dropped, so that equal folders compare equal.
static std::wstring FolderKey(std::wstring path) {
    // Only separators are changed, never case; SamePathText does the case-insensitive compare. For
    // example "C:/Apps//" becomes "C:\Apps", and "\" alone or "//" becomes empty.
    for (auto& c : path) {
        if (c == L'/') c = L'\\';
    }
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

// Only "X:\" or "X:/" and "\\name" forms pass; drive-relative "C:App", rooted "\App" and a bare
// name are all refused.
bool IsFullPath(const std::wstring& path) {
    bool drive = path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && IsPathSeparator(path[2]);
    bool share =
        path.size() >= 3 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) && !IsPathSeparator(path[2]);
    return drive || share;
}

bool IsDriveOrShareRoot(const std::wstring& path) {
    std::wstring key = FolderKey(path);
    // "C:\" and "C:/" arrive here as "C:" once FolderKey drops the trailing separator.
    if (key.size() == 2 && key[1] == L':') return true;
    if (key.size() > 2 && key[0] == L'\\' && key[1] == L'\\') {
        // "\\server\share" is a root; anything deeper is a folder on it.
        size_t server = key.find(L'\\', 2);
        // For "\\srv\share" the second search finds nothing, so it is a root; for
        // "\\srv\share\app" it finds the separator at 10, so it is not. A lone "\\srv" is also a
        // root.
        return server == std::wstring::npos || key.find(L'\\', server + 1) == std::wstring::npos;
    }
    return false;
}

bool FolderContains(const std::wstring& folder, const std::wstring& inner) {
    std::wstring outer = FolderKey(folder), in = FolderKey(inner);
    // An empty outer key is refused so that "" or "\" never contains every path.
    if (outer.empty() || in.size() < outer.size()) return false;
    if (!SamePathText(in.substr(0, outer.size()), outer)) return false;
    // The next character must be a separator, so "C:\App" does not contain "C:\Apps".
    return in.size() == outer.size() || in[outer.size()] == L'\\';
}

static bool IsNamedLikeRunningCopy(const tagStage2Facts& facts) {
    std::wstring name = LastPathElement(facts.argument);
    return !name.empty() && SamePathText(name, LastPathElement(facts.runningExePath));
}

Refusal CheckStage2(const tagStage2Facts& facts) {
    // The checks run in this order and the first that fails decides the refusal.
    if (!facts.argumentIsFile || !IsNamedLikeRunningCopy(facts)) return Refusal::NotInstalledUninstaller;
    const std::wstring& folder = facts.installFolder;
    if (FolderKey(folder).empty() || !IsFullPath(folder)) return Refusal::NoFolder;
    if (IsDriveOrShareRoot(folder)) return Refusal::DriveRoot;
    for (const auto& guarded : facts.protectedFolders) {
        // This asks whether the install folder is a guarded folder or holds one. "C:\Users" with
        // guarded "C:\Users\bob" is refused, while "C:\Users\bob\App" is not.
        if (FolderContains(folder, guarded)) return Refusal::ProtectedFolder;
    }
    return Refusal::None;
}

std::wstring RefusalMessage(Refusal refusal) {
    switch (refusal) {
    case Refusal::NotInstalledUninstaller:
        return L"无法卸载：参数没有指向安装文件夹中的卸载程序。";
    case Refusal::NoFolder:
        return L"无法卸载：安装路径为空或不是完整路径。";
    case Refusal::DriveRoot:
        return L"无法卸载：安装路径是驱动器的根目录。";
    case Refusal::ProtectedFolder:
        return L"无法卸载：安装路径是系统或用户的文件夹。";
    case Refusal::None:
        break;
    }
    return std::wstring();
}

} // namespace uninst
