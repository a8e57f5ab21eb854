// The benchmark's step log (CAPTURO_TRACE); off, it costs one test of a flag.
#include "capturo/app/SessionTrace.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Opened on the first step, closed when the process ends.
FILE* TraceFile() {
    static const std::unique_ptr<FILE, FileCloser> file([] {
        const char* path = std::getenv("CAPTURO_TRACE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }());
    return file.get();
}

} // namespace

void TraceStep(const char* step) {
    FILE* file = TraceFile();
    if (!file) return;
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::fprintf(file, "%.2f %s %u/%u\n",
                 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart), step,
                 static_cast<unsigned>(memory.WorkingSetSize >> 20),
                 static_cast<unsigned>(memory.PeakWorkingSetSize >> 20));
    std::fflush(file);
}
