// The Run value of start with Windows: its text, and its place in the registry.
#include "capturo/app/AutoRun.h"

#include <windows.h>

#include <cwctype>

std::wstring BuildAutoRunValue(const std::wstring& exePath) {
    // The quotes keep a path that contains spaces as one program.
    return L"\"" + exePath + L"\" -autorun";
}

std::wstring ProgramOfAutoRunValue(const std::wstring& value) {
    // Leading blanks are skipped; an empty or all-blank value gives empty.
    size_t start = value.find_first_not_of(L" \t");
    if (start == std::wstring::npos) return {};
    if (value[start] == L'"') {
        const size_t end = value.find(L'"', start + 1);
        if (end == std::wstring::npos) return {};
        // "\"C:\\a b\\x.exe\" -autorun" yields C:\a b\x.exe, the text between the quotes.
        return value.substr(start + 1, end - start - 1);
    }
    const size_t end = value.find_first_of(L" \t", start);
    // Unquoted text runs to the first space or tab, or to the end when there is none.
    return value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool AutoRunValueStarts(const std::wstring& value, const std::wstring& exePath) {
    const std::wstring program = ProgramOfAutoRunValue(value);
    // An empty program never matches. The equal lengths checked here keep the loop's index inside
    // both strings.
    if (program.empty() || program.size() != exePath.size()) return false;
    for (size_t i = 0; i < program.size(); ++i) {
        if (std::towlower(program[i]) != std::towlower(exePath[i])) return false;
    }
    return true;
}

std::wstring ReadAutoRunValue() {
    DWORD bytes = 0;
    // This first call passes no buffer and only reads the size in bytes, terminator included.
    // RRF_RT_REG_SZ makes a value of any other type fail, which returns empty.
    if (RegGetValueW(HKEY_CURRENT_USER, kAutoRunKey, kAutoRunValueName, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kAutoRunKey, kAutoRunValueName, RRF_RT_REG_SZ, nullptr, text.data(),
                     &bytes) != ERROR_SUCCESS)
        return {};
    // The second call sets bytes to what it wrote; the terminator and any extra trailing nulls are
    // then cut.
    text.resize(bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

bool WriteAutoRunValue(const std::wstring& exePath) {
    const std::wstring value = BuildAutoRunValue(exePath);
    // The size counts the terminating null as well as the characters.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, kAutoRunKey, kAutoRunValueName, REG_SZ, value.c_str(), bytes) ==
           ERROR_SUCCESS;
}

bool RemoveAutoRunValue() {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kAutoRunKey, kAutoRunValueName);
    // A value that was already missing counts as removed.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::wstring CurrentExePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520, ...) and the call is made again.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
