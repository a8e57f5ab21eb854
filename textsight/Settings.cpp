// textsight.ini and the environment.
#include "Settings.h"

#include <windows.h>

#include <algorithm>

namespace textsight {
namespace {

const wchar_t kSection[] = L"textsight";

std::wstring EnvironmentString(const wchar_t* name) {
    wchar_t buffer[1024] = L"";
    // A variable that is unset, or too long for the buffer, comes back empty, so the caller keeps
    // its fallback.
    DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

// A whole number in [low, high], or `fallback` when the text is not one.
int Number(const std::wstring& text, int low, int high, int fallback) {
    if (text.empty()) return fallback;
    wchar_t* end = nullptr;
    long v = wcstol(text.c_str(), &end, 10);
    // The whole text must be the number: "12abc" or a value out of range gives `fallback` rather
    // than being clamped, e.g. threads=20 keeps 2.
    return (end && *end == L'\0' && v >= low && v <= high) ? static_cast<int>(v) : fallback;
}

std::wstring IniString(const std::wstring& file, const wchar_t* key) {
    wchar_t buffer[1024] = L"";
    // A missing file or key reads as empty, which `Number` turns into the default.
    GetPrivateProfileStringW(kSection, key, L"", buffer, 1024, file.c_str());
    return buffer;
}

} // namespace

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    wchar_t last = folder.back();
    return folder + (last == L'\\' || last == L'/' ? L"" : L"\\") + name;
}

Settings LoadSettings(const std::wstring& libraryFolder) {
    Settings s;
    s.partsFolder = libraryFolder;
    std::wstring ini = JoinPath(libraryFolder, L"textsight.ini");
    s.idleSeconds = Number(IniString(ini, L"idle"), 0, 86400, s.idleSeconds);
    s.threads = Number(IniString(ini, L"threads"), 1, 16, s.threads);
    s.memoryArena = Number(IniString(ini, L"arena"), 0, 1, s.memoryArena ? 1 : 0) != 0;
    // Rounded down to a multiple of 32 after the range check, so 1000 becomes 992 and the result
    // never drops below 256.
    s.tileSize = Number(IniString(ini, L"tile"), 256, 4096, s.tileSize) / 32 * 32;
    s.tileOverlap = Number(IniString(ini, L"overlap"), 0, 512, s.tileOverlap);
    s.detectShortSide = Number(IniString(ini, L"upscale"), 0, 1024, s.detectShortSide);

    // Environment values are read after the ini, so they override it; arena, overlap and upscale
    // come only from the ini.
    std::wstring parts = EnvironmentString(L"TEXTSIGHT_PARTS");
    if (!parts.empty()) s.partsFolder = parts;
    s.idleSeconds = Number(EnvironmentString(L"TEXTSIGHT_IDLE"), 0, 86400, s.idleSeconds);
    s.threads = Number(EnvironmentString(L"TEXTSIGHT_THREADS"), 1, 16, s.threads);
    s.tileSize = Number(EnvironmentString(L"TEXTSIGHT_TILE"), 256, 4096, s.tileSize) / 32 * 32;
    s.traceFile = EnvironmentString(L"TEXTSIGHT_TRACE");
    s.delayMs = Number(EnvironmentString(L"TEXTSIGHT_DELAY"), 0, 60000, 0);
    // Applied after both sources: tile 256 with overlap 512 leaves an overlap of 128.
    s.tileOverlap = std::min(s.tileOverlap, s.tileSize / 2);
    return s;
}

} // namespace textsight
