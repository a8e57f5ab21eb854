// The one run-time check for the platform: Windows is the target, Wine the test bed. Every
// detour that only Wine needs sits behind IsWine() and leaves Windows on the plain path.
#pragma once

#include <windows.h>

namespace uilib {

// True when ntdll exports wine_get_version, which only Wine's does. Looked up once.
inline bool IsWine() {
    static const bool wine = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

} // namespace uilib
