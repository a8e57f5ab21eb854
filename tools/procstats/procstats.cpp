// procstats: prints the resource figures of running processes found by image name, one line of
// "key=value" pairs per process, for the soak benchmark. On Windows the figures come from the
// usual calls; where they report nothing (under Wine GetGuiResources and GetProcessHandleCount
// give 0) the handle table, the GDI handle table in the process's memory and its windows are
// counted instead, and the line says which source each figure has.
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/procstats/HandleTable.h"
#include "uilib/core/Handles.h"

namespace {

// ---- GDI objects ------------------------------------------------------------------------------

struct GdiHandleEntry { // one slot of the GDI handle table the PEB points to
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    UINT64 user;
};
struct ProcessBasicInformation {
    LONG exitStatus;
    PVOID peb;
    ULONG_PTR affinity;
    LONG basePriority;
    ULONG_PTR pid;
    ULONG_PTR parentPid;
};
using NtQueryInformationProcessFn = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
constexpr size_t kGdiTableSlots = 0x10000;
// PEB.GdiSharedHandleTable (read from a process of the same bitness as this one).
constexpr size_t kPebGdiTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;

long CountGdiTableEntries(HANDLE process) {
    const auto query = reinterpret_cast<NtQueryInformationProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    ProcessBasicInformation basic = {};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0 || !basic.peb) return -1;
    UINT64 table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<char*>(basic.peb) + kPebGdiTableOffset, &table, sizeof table,
                           &read) ||
        !table)
        return -1;
    std::vector<GdiHandleEntry> entries(kGdiTableSlots);
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), &read))
        return -1;
    long used = 0;
    for (size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i)
        if (entries[i].type != 0) ++used;
    return used;
}

// ---- windows ----------------------------------------------------------------------------------

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountChild(HWND hwnd, LPARAM param) {
    auto* c = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == c->pid) ++c->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
    CountChild(hwnd, param);
    EnumChildWindows(hwnd, CountChild, param);
    return TRUE;
}

long CountWindows(DWORD pid) {
    WindowCount c = {pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        CountChild(w, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

// ---- one process ------------------------------------------------------------------------------

void PrintProcess(DWORD pid) {
    uilib::KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process.Get()) {
        std::printf("pid=%lu error=open\n", pid);
        return;
    }
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);

    // Wine leaves PrivateUsage at 0; the commit charge is the same figure there.
    const unsigned long long privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;

    DWORD handles = 0;
    GetProcessHandleCount(process.Get(), &handles);
    long handleFigure = static_cast<long>(handles);
    const char* handleSource = "api";
    if (handleFigure == 0) {
        handleFigure = procstats::CountHandlesInSystemTable(pid);
        handleSource = "table";
    }
    long gdi = static_cast<long>(GetGuiResources(process.Get(), GR_GDIOBJECTS));
    const char* gdiSource = "api";
    if (gdi == 0) {
        gdi = CountGdiTableEntries(process.Get());
        gdiSource = "table";
    }
    long user = static_cast<long>(GetGuiResources(process.Get(), GR_USEROBJECTS));
    const char* userSource = "api";
    if (user == 0) {
        user = CountWindows(pid);
        userSource = "windows";
    }
    std::printf("pid=%lu private=%llu working_set=%llu handles=%ld handles_from=%s gdi=%ld gdi_from=%s "
                "user=%ld user_from=%s\n",
                pid, privateBytes, static_cast<unsigned long long>(memory.WorkingSetSize), handleFigure,
                handleSource, gdi, gdiSource, user, userSource);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: procstats IMAGE_NAME\n");
        return 2;
    }
    uilib::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Get()) return 1;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    int found = 0;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, argv[1]) != 0) continue;
        PrintProcess(entry.th32ProcessID);
        ++found;
    }
    std::fflush(stdout);
    return found ? 0 : 1;
}
