// Work handed from a worker to the thread that owns a window: a sent message per task, so the
// worker waits for each and the tasks keep their order.
#pragma once

#include <windows.h>

#include <functional>

// lParam: a std::function<void()>* run on the window's thread; the sender waits until it has run.
constexpr UINT kMsgRunOnUiThread = WM_APP + 19;

// Runs `task` on the thread that owns `window` and returns when it has run (at once, and without
// running it, when the window is gone).
void RunOnWindowThread(HWND window, const std::function<void()>& task);

// The window procedure's side of kMsgRunOnUiThread; nothing thrown by the task leaves it.
LRESULT RunSentTask(LPARAM lParam);
