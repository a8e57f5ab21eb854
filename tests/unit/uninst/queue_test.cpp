// The progress queue: changes made on a worker thread reach the window's thread all, in order.
#include <doctest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "uninst/core/ProgressQueue.h"

using namespace uninst;

namespace {

// Checks that the progress queue carries changes made on a worker thread over to the thread owning
// a message-only window, complete and in order. CLog records each change as text, so a log called
// directly and a log filled through the queue can be compared. The worker calls the queue's
// progress methods after SetTarget, and the window's thread applies the gathered changes with
// Drain or through OnMessage.
class CLog : public IRemovalProgress {
  public:
    std::vector<std::wstring> events;
    void SelectPage(int page) override { events.push_back(L"page " + std::to_wstring(page)); }
    void SetRange(int a, int b) override {
        events.push_back(L"range " + std::to_wstring(a) + L" " + std::to_wstring(b));
    }
    void SetValue(int v) override { events.push_back(L"value " + std::to_wstring(v)); }
    void SetText(const std::wstring& t) override { events.push_back(t); }
};

// The message the queue posts to wake the window; values from WM_APP up are free for a program's
// own messages.
constexpr UINT kDrain = WM_APP + 3;
constexpr UINT_PTR kFlushTimer = 77;

// Runs the window's messages through the queue until `done` or the deadline.
template <typename Done>
void PumpUntil(HWND window, CProgressQueue& queue, IRemovalProgress& controls, Done done,
               DWORD milliseconds) {
    const DWORD deadline = GetTickCount() + milliseconds;
    while (!done() && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
            // Every message for the window goes to OnMessage first, timer messages included; only
            // those it does not take are dispatched.
            if (!queue.OnMessage(msg.message, msg.wParam, controls)) DispatchMessageW(&msg);
        }
    }
}

} // namespace

TEST_CASE("changes made on another thread are applied on the window's thread in the order made") {
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    REQUIRE(window);
    CProgressQueue queue;
    queue.SetTarget(window, kDrain, 0);
    CLog expected, applied;
    std::atomic<DWORD> applyingThread{0};
    const DWORD ownThread = GetCurrentThreadId();

    std::thread worker([&] {
        queue.SelectPage(1);
        expected.SelectPage(1);
        queue.SetRange(0, 2000);
        expected.SetRange(0, 2000);
        for (int i = 0; i < 2000; ++i) {
            queue.SetValue(i);
            expected.SetValue(i);
            queue.SetText(L"t" + std::to_wstring(i));
            expected.SetText(L"t" + std::to_wstring(i));
        }
        queue.SelectPage(2);
        expected.SelectPage(2);
    });
    // The two changes before the loop, a value and a text per step, and the final page: 2 + 4000 +
    // 1 = 4003.
    const size_t total = 2 + 2 * 2000 + 1;
    DWORD deadline = GetTickCount() + 20000;
    int wakeups = 0;
    while (applied.events.size() < total && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
        MSG msg;
        // Only the wake-up message is taken, and each Drain applies whatever has gathered since
        // the last one. The check asks for at least one wake-up, not one per change.
        while (PeekMessageW(&msg, window, kDrain, kDrain, PM_REMOVE)) {
            ++wakeups;
            applyingThread = GetCurrentThreadId();
            queue.Drain(applied);
        }
    }
    worker.join();
    CHECK(applied.events == expected.events);
    CHECK(applyingThread == ownThread);
    CHECK(wakeups >= 1);
    DestroyWindow(window);
}

TEST_CASE("the last change before a slow step arrives without waiting for the next change") {
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    REQUIRE(window);
    CProgressQueue queue;
    queue.SetTarget(window, kDrain, kFlushTimer);
    CLog applied;
    HANDLE firstApplied = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE stepDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        queue.SetValue(37); // wakes the window
        WaitForSingleObject(firstApplied, 10000);
        queue.SetValue(38);                   // soon after: gathered for the next wake-up
        WaitForSingleObject(stepDone, 10000); // a slow step: no change follows for a while
    });
    PumpUntil(
        window, queue, applied, [&] { return !applied.events.empty(); }, 10000);
    SetEvent(firstApplied);
    // No later change wakes the window, so 38 must reach it within these 3 seconds while the
    // worker is still blocked. Unlike the first case, this queue was given a timer id.
    PumpUntil(
        window, queue, applied, [&] { return applied.events.size() >= 2; }, 3000);
    SetEvent(stepDone);
    worker.join();
    CHECK(applied.events == std::vector<std::wstring>{L"value 37", L"value 38"});
    CloseHandle(firstApplied);
    CloseHandle(stepDone);
    DestroyWindow(window);
}
