// Until the result window is built, sessions run without one: a job ends after hiding the
// capture window, as it does when the window could not be made.
#include "capturo/ocr/ResultWindow.h"

IResultWindow* CreateResultWindow(HWND) { return nullptr; }
