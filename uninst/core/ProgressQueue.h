// Hands the removal worker's progress changes to the thread that owns the wizard's controls:
// the worker queues them, a posted message now and then wakes the owner, which applies them all
// in order. A page change wakes the owner at once, other changes at most every
// kBatchMilliseconds; a timer on the owner's window flushes what a slow step would leave waiting.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "Removal.h"

namespace uninst {

struct tagProgressChange {
    enum Kind { Page, Range, Value, Text } kind;
    int first = 0;
    int second = 0;
    std::wstring text;
};

// A slim lock for std::lock_guard: uncontended and contended alike it stays in the process under
// Wine, where the mutex of the thread library goes to the server once the drain competes.
class CSlimLock {
  public:
    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

  private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

// Pushed to by any thread; drained by the thread of the target window.
class CProgressQueue : public IRemovalProgress {
  public:
    // On the target window's thread: the wake-up message, and the id of the flush timer that
    // this sets on the window (every kFlushMilliseconds; 0: none).
    void SetTarget(HWND window, UINT message, UINT_PTR flushTimer = 0);
    // On the target's thread, for each of its messages: the wake-up message and the flush timer
    // drain the queue into `controls` (true: the message was the queue's).
    bool OnMessage(UINT message, WPARAM wParam, IRemovalProgress& controls);

    void SelectPage(int page) override;
    void SetRange(int minimum, int maximum) override;
    void SetValue(int value) override;
    void SetText(const std::wstring& text) override;

    // On the target's thread, when the message arrives: every queued change, oldest first.
    void Drain(IRemovalProgress& controls);

  private:
    void Push(tagProgressChange change, bool urgent = false);

    static constexpr DWORD kBatchMilliseconds = 20;
    static constexpr UINT kFlushMilliseconds = 100;

    CSlimLock mutex_;
    std::vector<tagProgressChange> pending_;
    bool posted_ = false; // a wake-up is on its way and not yet drained
    DWORD lastPost_ = 0;
    HWND window_ = nullptr;
    UINT message_ = 0;
    UINT_PTR flushTimer_ = 0;
};

} // namespace uninst
