// Runs textsight on every picture of a list and writes the blocks, the time of each call and the
// process's memory. Usage: ocrbench LIST OUT [WAIT]. LIST holds one Windows path per line (UTF-8);
// OUT gets "MEM <tab> before <tab> working set <tab> private bytes" first, then per picture
// "IMG <tab> index <tab> milliseconds <tab> result <tab> working set <tab> peak working set <tab>
// CPU milliseconds of the process" (a figure less shaken by other load on the machine) and one
// "BLK <tab> l t r b conf text" per block. With WAIT (seconds) it then waits until the engine has
// released the runtime and writes "MEM <tab> released <tab> working set <tab> private bytes <tab>
// seconds waited".
#include "textsight.h"

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::wstring FromCodePage(const std::string& s, UINT codePage) {
    int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string ToUtf8(const std::wstring& w) {
    int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

double NowMs() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return count.QuadPart * 1000.0 / frequency.QuadPart;
}

struct MemoryFigures {
    size_t workingSet, peak, privateBytes;
};

// Working set, peak working set and private bytes.
MemoryFigures Memory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    // Wine leaves PrivateUsage at 0; the commit charge is the same figure there.
    return {counters.WorkingSetSize, counters.PeakWorkingSetSize,
            counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage};
}

// User and kernel time of the process so far, all threads.
double CpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return ((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: ocrbench LIST OUT [WAIT]\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    if (!list || !out) return 1;
    MemoryFigures before = Memory();
    out << "MEM\tbefore\t" << before.workingSet << '\t' << before.privateBytes << '\n';
    std::string line;
    for (int index = 0; std::getline(list, line); ++index) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::wstring path = FromCodePage(line, CP_UTF8);
        std::vector<tagScShape> blocks;
        double start = NowMs(), startCpu = CpuMs();
        PubData::CPubData* engine = new PubData::CPubData();
        int result = engine->GetText_JK(path, blocks);
        delete engine;
        double elapsed = NowMs() - start;
        MemoryFigures now = Memory();
        out << "IMG\t" << index << '\t' << elapsed << '\t' << result << '\t' << now.workingSet << '\t'
            << now.peak << '\t' << CpuMs() - startCpu << '\n';
        for (const tagScShape& b : blocks)
            out << "BLK\t" << b.left << '\t' << b.top << '\t' << b.right << '\t' << b.bottom << '\t'
                << b.confidence << '\t' << ToUtf8(FromCodePage(b.text, CP_THREAD_ACP)) << '\n';
        out.flush();
    }
    if (argc == 4) {
        double start = NowMs(), limit = _wtoi(argv[3]) * 1000.0;
        while (GetModuleHandleW(L"onnxruntime.dll") && NowMs() - start < limit)
            Sleep(100);
        MemoryFigures released = Memory();
        out << "MEM\treleased\t" << released.workingSet << '\t' << released.privateBytes << '\t'
            << (NowMs() - start) / 1000 << '\n';
    }
    return 0;
}
