// Tasks sent to a window's thread.
#include "capturo/ocr/UiThreadTask.h"

void RunOnWindowThread(HWND window, const std::function<void()>& task) {
    ::SendMessageW(window, kMsgRunOnUiThread, 0, reinterpret_cast<LPARAM>(&task));
}

LRESULT RunSentTask(LPARAM lParam) {
    try {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
    } catch (...) {
        // Nothing may leave the window procedure; the task is passed over.
    }
    return 0;
}
