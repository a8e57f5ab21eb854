// The process-wide engine: one lock around loading, running and releasing, and a thread that
// releases the models once no job has come for the idle time.
#include "Engine.h"

#include "KernelHandle.h"
#include "Settings.h"
#include "textsight.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

namespace textsight {
namespace {

struct ModuleReleaser {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleReference = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleReleaser>;

class CEngine {
  public:
    // Never destroyed: at process exit the runtime's threads are gone already, and releasing its
    // objects then would be unsafe.
    static CEngine& Instance() {
        static CEngine* engine = new CEngine();
        return *engine;
    }

    // Holds the lock for the whole job, so jobs run one at a time and the watcher cannot release
    // the models mid-run. Models loaded from another folder, or with other thread or arena
    // settings, are released and loaded again. loadMs stays 0 unless this job loaded them.
    Recognition Run(const Picture& picture, const Settings& settings) {
        std::unique_lock<std::mutex> lock(mutex_);
        SessionSettings session{settings.threads, settings.memoryArena};
        bool sameParts = loadedFrom_ == settings.partsFolder &&
                         loaded_.intraOpThreads == session.intraOpThreads &&
                         loaded_.memoryArena == session.memoryArena;
        if (models_.runtime && !sameParts) models_.Clear();
        unsigned loadMs = 0;
        if (!models_.runtime) {
            ULONGLONG start = GetTickCount64();
            std::string error;
            if (!LoadModels(settings.partsFolder, session, models_, error))
                return {PubData::kTextsightNoEngine, {}, 0};
            loadedFrom_ = settings.partsFolder;
            loaded_ = session;
            loadMs = static_cast<unsigned>(GetTickCount64() - start);
        }
        PipelineSettings pipeline;
        pipeline.tileSize = settings.tileSize;
        pipeline.tileOverlap = settings.tileOverlap;
        pipeline.detectShortSide = settings.detectShortSide;
        pipeline.lineThreads = settings.threads;
        Recognition outcome;
        std::string error;
        if (!RecognisePicture(models_, picture, pipeline, outcome.lines, outcome.times, error))
            outcome = {PubData::kTextsightEngineFailed, {}};
        outcome.loadMs = loadMs;
        lastUse_ = GetTickCount64();
        idleMs_ = static_cast<ULONGLONG>(settings.idleSeconds) * 1000;
        // An idle time of 0 releases the models after every job. Otherwise a running watcher is
        // woken so it reads the new lastUse_ and idleMs_, and when none is running one is started.
        if (idleMs_ == 0)
            models_.Clear();
        else if (watching_)
            wake_.notify_all();
        else
            StartWatching();
        return outcome;
    }

  private:
    CEngine() = default;

    // Called with the lock held.
    void StartWatching() {
        // The thread holds a reference to this library, so it is not unloaded under it; the thread
        // lets the reference go as it ends.
        HMODULE module = nullptr;
        // Without the unchanged-refcount flag this call adds a reference to the library; `self`
        // gives the reference back if no thread starts.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WatchProc),
                           &module);
        ModuleReference self(module);
        KernelHandle thread(self ? CreateThread(nullptr, 0, WatchProc, self.get(), 0, nullptr) : nullptr);
        if (!thread) {
            // With no thread to release the models later, they are released now.
            models_.Clear();
            return;
        }
        self.release();
        watching_ = true;
    }

    static DWORD WINAPI WatchProc(void* module) {
        Instance().WatchIdle();
        // Drops the library reference and ends the thread in one call, so the thread never returns
        // into code that may have been unloaded.
        FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
    }

    // Waiting on the condition variable lets go of the lock. The deadline is worked out afresh
    // after each wake because a job may have moved lastUse_ or idleMs_: with lastUse_ 10000 and
    // idleMs_ 30000 the models go at tick 40000, and at 25000 it waits 15000 ms. Clearing
    // watching_ under the lock lets the next job start a new watcher.
    void WatchIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (models_.runtime) {
            ULONGLONG now = GetTickCount64(), due = lastUse_ + idleMs_;
            if (now >= due) {
                models_.Clear();
                break;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(due - now));
        }
        watching_ = false;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Models models_;
    std::wstring loadedFrom_;
    SessionSettings loaded_;
    ULONGLONG lastUse_ = 0, idleMs_ = 0;
    bool watching_ = false;
};

// TEXTSIGHT_TRACE: a line when a job starts and one when it ends, for tests that watch jobs and for
// looking into a slow one.
void Trace(const std::wstring& file, const std::string& line) {
    // An empty path turns tracing off. The file is opened for appending for each line and shared
    // for reading and writing, so others may read it as it grows; write errors are ignored.
    if (file.empty()) return;
    KernelHandle f =
        OpenFileHandle(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (!f) return;
    DWORD written = 0;
    WriteFile(f.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

Recognition RecogniseFile(const std::wstring& path, const std::wstring& libraryFolder) {
    // Settings are read afresh for each file. Only bad_alloc is caught here. The elapsed time in
    // the trace includes the delay and any loading.
    Settings settings = LoadSettings(libraryFolder);
    ULONGLONG start = GetTickCount64();
    Trace(settings.traceFile, "run\n");
    if (settings.delayMs > 0) Sleep(settings.delayMs);
    Recognition outcome;
    try {
        Picture picture;
        if (!ReadBmpFile(path, picture))
            outcome = {PubData::kTextsightNoPicture, {}};
        else
            outcome = CEngine::Instance().Run(picture, settings);
    } catch (const std::bad_alloc&) {
        outcome = {PubData::kTextsightEngineFailed, {}};
    }
    Trace(settings.traceFile, "end after " + std::to_string(GetTickCount64() - start) + " ms: result " +
                                  std::to_string(outcome.result) + ", " +
                                  std::to_string(outcome.lines.size()) + " lines; " +
                                  std::to_string(outcome.loadMs) + " ms of it loading, " +
                                  std::to_string(outcome.times.detectMs) + " ms detecting, " +
                                  std::to_string(outcome.times.readMs) + " ms reading " +
                                  std::to_string(outcome.times.boxes) + " boxes\n");
    return outcome;
}

} // namespace textsight
