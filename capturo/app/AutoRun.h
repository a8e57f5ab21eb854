// Start with Windows: the value "Capturo" under the user's Run key, which starts this executable
// resident at sign-in. The value's text is built and read by pure functions; the rest reads,
// writes and removes it. Failing registry calls report false and change nothing.
#pragma once

#include <string>

constexpr wchar_t kAutoRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kAutoRunValueName[] = L"Capturo";

// "\"<exePath>\" -autorun".
std::wstring BuildAutoRunValue(const std::wstring& exePath);
// The program a Run value starts: the quoted path, or the text up to the first blank when it is
// not quoted; empty for an empty value or an unclosed quote.
std::wstring ProgramOfAutoRunValue(const std::wstring& value);
// The value starts exactly this program (paths compared without regard to letter case).
bool AutoRunValueStarts(const std::wstring& value, const std::wstring& exePath);

// The value's text, or empty when it is missing or not a string.
std::wstring ReadAutoRunValue();
// Writes the value for this executable; true when written.
bool WriteAutoRunValue(const std::wstring& exePath);
// Removes the value; true when it is gone afterwards.
bool RemoveAutoRunValue();
// This executable's full path.
std::wstring CurrentExePath();
