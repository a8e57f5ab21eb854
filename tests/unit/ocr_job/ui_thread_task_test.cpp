// Tasks that a worker sends to a window's thread: run there, in order, each finished before the
// worker goes on; a task that throws or a window that is gone is passed over.
#include <doctest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "capturo/ocr/UiThreadTask.h"

namespace {

LRESULT CALLBACK TaskWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The kMsgRunOnUiThread message hands its lParam to RunSentTask on this window's thread. All
    // other messages go to the default procedure.
    if (msg == kMsgRunOnUiThread) return RunSentTask(lParam);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeTaskWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TaskWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OcrJobTaskTest";
    ::RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window that can receive sent messages without appearing on
    // screen. When the second test registers the class again the call fails, but the first
    // registration remains, so CreateWindowExW still finds the class.
    return ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                             nullptr);
}

// Handles sent messages until `done` is set, for at most ten seconds.
void PumpUntil(const std::atomic<bool>& done) {
    // Messages sent from another thread are handled only while this thread pumps.
    // MsgWaitForMultipleObjects waits up to 50 ms for input, then PeekMessageW delivers pending
    // sent messages and dispatches posted ones. The ten-second deadline keeps a stuck worker from
    // hanging the test.
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    MSG msg;
    while (!done && ::GetTickCount64() < deadline) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
}

} // namespace

TEST_CASE("a worker's tasks run on the window's thread, in order, each before the worker goes on") {
    HWND window = MakeTaskWindow();
    REQUIRE(window);
    // The test thread owns the window and pumps it, so every task should record this thread's id.
    const DWORD uiThread = ::GetCurrentThreadId();
    std::vector<std::pair<int, DWORD>> ran;
    std::vector<size_t> ranWhenReturned;
    DWORD workerThread = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerThread = ::GetCurrentThreadId();
        for (int i = 0; i < 3; ++i) {
            RunOnWindowThread(window, [&, i] { ran.emplace_back(i, ::GetCurrentThreadId()); });
            // This records how many tasks had run when each call came back; {1, 2, 3} shows that
            // each call waited for its own task.
            ranWhenReturned.push_back(ran.size());
        }
        // The throwing task must not stop the sequence: task 3, sent after it, still has to run.
        RunOnWindowThread(window, [] { throw std::runtime_error("passed over"); });
        RunOnWindowThread(window, [&] { ran.emplace_back(3, ::GetCurrentThreadId()); });
        done = true;
    });
    PumpUntil(done);
    worker.join();
    CHECK(workerThread != uiThread);
    CHECK(ran ==
          std::vector<std::pair<int, DWORD>>{{0, uiThread}, {1, uiThread}, {2, uiThread}, {3, uiThread}});
    CHECK(ranWhenReturned == std::vector<size_t>{1, 2, 3});
    ::DestroyWindow(window);
}

TEST_CASE("on the window's own thread a task runs at once; for a window that is gone it does not run") {
    HWND window = MakeTaskWindow();
    REQUIRE(window);
    int runs = 0;
    // On the owning thread the task runs inside the call itself, with no pumping. Once the window
    // is destroyed the handle no longer names a window, and the task is dropped.
    RunOnWindowThread(window, [&] { ++runs; });
    CHECK(runs == 1);
    ::DestroyWindow(window);
    RunOnWindowThread(window, [&] { ++runs; });
    CHECK(runs == 1);
}
