// The recognition job's thread. The job itself is a member of the capture window
// (CScrCaptureWnd::RunRecognitionJob); it hands its UI steps over with RunOnWindowThread.
#pragma once

#include <windows.h>

#include "capturo/ocr/UiThreadTask.h"

// Thread procedure of one job; the argument is the capture window. Returns the job's result (0).
DWORD WINAPI RecognitionThreadProc(LPVOID captureWindow);
