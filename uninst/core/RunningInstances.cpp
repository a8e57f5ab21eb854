// Ending the running instances of the installation folder, and its Run value. Every failing
// call is passed over: a process that cannot be opened is left to the files' own fallback.
#include "RunningInstances.h"

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "SafetyChecks.h"
#include "UninstPaths.h"
#include "uilib/core/Handles.h"

namespace uninst {

using uilib::KernelHandle;

// Only the exact "\\?\" prefix is cut, so that an extended-length image path and a plain folder
// path compare alike.
static std::wstring WithoutLongPrefix(const std::wstring& path) {
    const std::wstring prefix = L"\\\\?\\";
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

bool IsPathUnderFolder(const std::wstring& path, const std::wstring& folder) {
    const std::wstring inner = WithoutLongPrefix(path), outer = WithoutLongPrefix(folder);
    // A relative path on either side is never inside.
    if (!IsFullPath(inner) || !IsFullPath(outer)) return false;
    // Example: folder "C:\App" and path "C:\App\bin\Capturo.exe" hold one way only, giving true;
    // "C:\App" against itself holds both ways, giving false.
    if (!FolderContains(outer, inner)) return false;
    // Equal folders are contained too; inside means something is left after the folder.
    return !FolderContains(inner, outer);
}

bool IsCapturoOfFolder(const std::wstring& imagePath, const std::wstring& folder) {
    // The name test comes first because it is cheaper than the folder test.
    return SamePathText(LastPathElement(imagePath), kCapturoProgramName) &&
           IsPathUnderFolder(imagePath, folder);
}

std::wstring ProgramOfRunValue(const std::wstring& value) {
    const size_t start = value.find_first_not_of(L" \t");
    if (start == std::wstring::npos) return {};
    if (value[start] == L'"') {
        const size_t end = value.find(L'"', start + 1);
        return end == std::wstring::npos ? std::wstring() : value.substr(start + 1, end - start - 1);
    }
    const size_t end = value.find_first_of(L" \t", start);
    return value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool RunValuePointsInto(const std::wstring& value, const std::wstring& folder) {
    return IsPathUnderFolder(ProgramOfRunValue(value), folder);
}

namespace {

struct tagRunningInstance {
    DWORD processId = 0;
    KernelHandle process;
};

std::wstring ImagePath(HANDLE process) {
    // 32768 wide characters fit the longest extended-length path; on success length comes back as
    // the count written, without the null; on failure the path is empty.
    wchar_t path[32768];
    DWORD length = static_cast<DWORD>(sizeof(path) / sizeof(path[0]));
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) return {};
    return std::wstring(path, length);
}

std::vector<tagRunningInstance> FindInstances(const std::wstring& folder) {
    std::vector<tagRunningInstance> found;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        // The uninstaller's own process is never ended.
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        // The snapshot's name is tested before opening, so only Capturo processes are opened.
        if (!SamePathText(LastPathElement(entry.szExeFile), kCapturoProgramName)) continue;
        KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                                         FALSE, entry.th32ProcessID));
        // A process that cannot be opened is skipped; the handle is kept so that the same process
        // can be waited on and ended later, as its id could be reused once the handle were gone.
        if (process && IsCapturoOfFolder(ImagePath(process.Get()), folder))
            found.push_back(tagRunningInstance{entry.th32ProcessID, std::move(process)});
    }
    return found;
}

BOOL CALLBACK PostQuitToCaptureWindow(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A class name longer than the buffer is cut short, and then cannot match the capture window's
    // class.
    wchar_t name[64] = {};
    if (owner == static_cast<DWORD>(processId) && GetClassNameW(window, name, 64) &&
        std::wstring(name) == kCaptureWindowClass)
        PostMessageW(window, WM_HOTKEY, kQuitHotKeyId, 0);
    // Always TRUE, so every top-level window is visited.
    return TRUE;
}

} // namespace

int EndRunningInstances(const std::wstring& folder) {
    std::vector<tagRunningInstance> instances = FindInstances(folder);
    if (instances.empty()) return 0;
    for (const auto& instance : instances)
        EnumWindows(PostQuitToCaptureWindow, static_cast<LPARAM>(instance.processId));
    // One deadline for all instances together: if the first takes 3000 ms to end, the second gets
    // at most 2000 ms, and once it has passed the wait only polls.
    const ULONGLONG deadline = GetTickCount64() + kGracefulEndMs;
    int ended = 0;
    for (const auto& instance : instances) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(instance.process.Get(), left) == WAIT_OBJECT_0) continue;
        // In a session, or hung: its files could not go while it runs.
        if (TerminateProcess(instance.process.Get(), 1)) {
            // Waits again so that the ended process is gone before its files are removed; only a
            // successful termination is counted.
            WaitForSingleObject(instance.process.Get(), kGracefulEndMs);
            ++ended;
        }
    }
    return ended;
}

bool RemoveRunValueInto(const std::wstring& folder) {
    wchar_t value[32768] = {};
    // One wide character is held back from the buffer size, so the text always has room for its
    // terminating null.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    // No value, or a value of another type, leaves the Run key untouched.
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, RRF_RT_REG_SZ, nullptr, value, &bytes) !=
        ERROR_SUCCESS)
        return false;
    // A Run value that starts a program outside this folder is left in place.
    if (!RunValuePointsInto(value, folder)) return false;
    return RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName) == ERROR_SUCCESS;
}

} // namespace uninst
