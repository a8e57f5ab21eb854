// The recognition job's thread and its hand-over of UI work: the worker sends each step that
// touches the UI library to the capture window's thread and waits for it (kMsgRunOnUiThread).
#pragma once

#include <windows.h>

#include <functional>

// lParam: a std::function<void()>* run on the UI thread; the sender waits until it has run.
constexpr UINT kMsgRunOnUiThread = WM_APP + 19;

// Thread procedure of one job; the argument is the capture window. Returns the job's result (0).
DWORD WINAPI RecognitionThreadProc(LPVOID captureWindow);

// Runs `task` on the thread that owns `window` and returns when it has run.
void RunOnWindowThread(HWND window, const std::function<void()>& task);

// The handler's side of kMsgRunOnUiThread.
LRESULT RunSentTask(LPARAM lParam);
