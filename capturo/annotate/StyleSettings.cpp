// Reading and writing "main.ini" through the private-profile functions only.
#include "capturo/annotate/StyleSettings.h"

#include <windows.h>

std::wstring StylesFilePath(const std::wstring& exePath) {
    const size_t slash = exePath.rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    return exePath.substr(0, slash) + L"\\" + kSettingsFileName;
}

std::wstring StylesFilePath() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return StylesFilePath(std::wstring(exe, n));
}

void LoadStyles(const std::wstring& iniPath, tagToolStyles& styles) {
    if (iniPath.empty()) return;
    for (const tagSettingsKey& key : kSettingsKeys) {
        const int fallback = key.isColor ? kMissingColorIndex : kMissingWidth;
        const int value =
            static_cast<int>(::GetPrivateProfileIntW(kSettingsSection, key.name, fallback, iniPath.c_str()));
        ApplyStyleValue(styles, key, value);
    }
}

namespace {

// Room the rewritten file may need beyond the old one: nine keys, the section and line ends,
// in UTF-16 if the file is, with a cluster's worth to spare.
constexpr ULONGLONG kGrowthRoom = 64 * 1024;

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool HasRoomFor(const std::wstring& folder, ULONGLONG bytes) {
    ULARGE_INTEGER free = {};
    return ::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) && free.QuadPart >= bytes;
}

} // namespace

// The private-profile functions rewrite the whole file and report success even when the disk
// ran full in the middle, leaving it cut short with the other sections lost. So the keys go into
// a copy beside it, written only when the disk has room for all of it, and the copy takes the
// file's place only when every key was written. Any failure leaves the file as it was.
void SaveStyles(const std::wstring& iniPath, const tagToolStyles& styles) {
    if (iniPath.empty()) return;
    const size_t slash = iniPath.rfind(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? L"." : iniPath.substr(0, slash + 1);
    const std::wstring temp = iniPath + L".tmp";
    const bool existed = Exists(iniPath);
    if (!HasRoomFor(folder, (existed ? FileSize(iniPath) : 0) + kGrowthRoom)) return;
    ::DeleteFileW(temp.c_str());
    if (existed && !::CopyFileW(iniPath.c_str(), temp.c_str(), FALSE)) return;

    bool written = true;
    for (const tagSettingsKey& key : kSettingsKeys) {
        wchar_t text[16];
        swprintf(text, 16, L"%d", StyleValue(styles, key));
        written = ::WritePrivateProfileStringW(kSettingsSection, key.name, text, temp.c_str()) && written;
    }
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, temp.c_str()); // flushes a cached copy
    if (written &&
        ::MoveFileExW(temp.c_str(), iniPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    ::DeleteFileW(temp.c_str());
}
