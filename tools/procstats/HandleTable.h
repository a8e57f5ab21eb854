// The kernel handles a process holds, counted in the system's handle table: what
// GetProcessHandleCount reports, for where it reports 0 (Wine). Shared by procstats and the soak's
// dialog probe.
#pragma once

#include <windows.h>

#include <vector>

namespace procstats {

struct SystemHandleEntry { // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    ULONG ownerPid;
    UCHAR objectType;
    UCHAR flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

// -1 when the table cannot be read.
inline long CountHandlesInSystemTable(DWORD pid) {
    using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    constexpr ULONG kSystemHandleInformation = 16;
    const auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        if (query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) == 0) {
            const ULONG count = *reinterpret_cast<ULONG*>(buffer.data());
            const auto* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(void*));
            long mine = 0;
            for (ULONG i = 0; i < count; ++i)
                if (entries[i].ownerPid == pid) ++mine;
            return mine;
        }
        buffer.resize(needed > buffer.size() ? needed + 65536 : buffer.size() * 2);
    }
    return -1;
}

} // namespace procstats
