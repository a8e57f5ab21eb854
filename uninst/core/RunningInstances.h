// Before the installation folder goes: the Capturo instances running from it are ended, and the
// Run value of start with Windows is removed when it starts a program of that folder. Nothing
// of another folder is touched. Pure tests over paths, and their Win32 side.
#pragma once
#include <string>

namespace uninst {

// What a Capturo process offers to be ended by: the quit hot key's id posted to its capture window.
constexpr wchar_t kCapturoProgramName[] = L"Capturo.exe";
constexpr wchar_t kCaptureWindowClass[] = L"UIScrCaptureFrame";
constexpr int kQuitHotKeyId = 1019;
// How long the instances get to end by themselves before they are ended by their handles.
constexpr unsigned kGracefulEndMs = 5000;

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValueName[] = L"Capturo";

// path lies inside folder (at any depth, not the folder itself); letter case and the kind of
// separator do not matter, nor a "\\?\" prefix.
bool IsPathUnderFolder(const std::wstring& path, const std::wstring& folder);
// imagePath is a Capturo.exe inside folder.
bool IsCapturoOfFolder(const std::wstring& imagePath, const std::wstring& folder);
// The program a Run value starts: the quoted path, or the text up to the first blank.
std::wstring ProgramOfRunValue(const std::wstring& value);
// The program that the Run value starts lies inside folder.
bool RunValuePointsInto(const std::wstring& value, const std::wstring& folder);

// Posts the quit hot key to each Capturo of the folder, waits up to kGracefulEndMs for them all,
// then ends the rest by their handles. Returns how many had to be ended that way.
int EndRunningInstances(const std::wstring& folder);
// Removes HKCU\...\Run "Capturo" when it points into folder; true when it was removed.
bool RemoveRunValueInto(const std::wstring& folder);

} // namespace uninst
