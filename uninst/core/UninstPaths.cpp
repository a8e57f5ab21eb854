// Path arithmetic of the two-stage start.
#include "UninstPaths.h"

namespace uninst {

bool IsPathSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && IsPathSeparator(path.back());
}

static size_t LastSeparator(const std::wstring& path) {
    // Either separator counts, so "C:/a\b" splits at "\".
    return path.find_last_of(L"\\/");
}

std::wstring RemoveLastPathElement(const std::wstring& path) {
    size_t sep = LastSeparator(path);
    if (sep == std::wstring::npos) {
        // "C:Uninst.exe" keeps its drive, a bare name leaves nothing.
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
    }
    // "\Uninst.exe" keeps its root "\" rather than becoming empty.
    if (sep == 0) return path.substr(0, 1);
    // "C:\Uninst.exe" has its separator at index 2 and keeps "C:\".
    if (sep == 2 && path[1] == L':') return path.substr(0, 3);
    return path.substr(0, sep);
}

std::wstring LastPathElement(const std::wstring& path) {
    size_t sep = LastSeparator(path);
    if (sep == std::wstring::npos) {
        // "C:Uninst.exe" gives "Uninst.exe"; a bare name comes back whole.
        return path.size() >= 2 && path[1] == L':' ? path.substr(2) : path;
    }
    return path.substr(sep + 1);
}

std::wstring TemporaryCopyPath(const std::wstring& tempFolder, const std::wstring& exePath) {
    // This is plain concatenation, so tempFolder must already end with a separator.
    return tempFolder + LastPathElement(exePath);
}

std::wstring Stage1Parameters(const std::wstring& exePath) {
    // Only a space triggers quoting, and the path is wrapped without escaping anything.
    if (exePath.find(L' ') == std::wstring::npos) return exePath;
    return L"\"" + exePath + L"\"";
}

std::wstring WithTrailingSeparator(const std::wstring& path) {
    return EndsWithSeparator(path) ? path : path + L"\\";
}

std::wstring InstallPathFromArgument(const std::wstring& argument) {
    // "D:\Apps\X\Uninst.exe" gives "D:\Apps\X\"; a bare name gives "\", because the empty parent
    // gains a separator.
    return WithTrailingSeparator(RemoveLastPathElement(argument));
}

} // namespace uninst
