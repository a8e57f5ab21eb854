// How the desktop is read: one BitBlt on Windows, bands of rows under Wine. Shared with the
// capture benchmark, which times both paths.
#pragma once

#include <windows.h>

// Rows per read of the desktop: the whole height (0) on Windows, where every CAPTUREBLT read
// hides and redraws the cursor; 64 under Wine, where a screen read passes through a temporary
// image of its size (two, when the pixel format is converted) that bands keep small.
int CaptureBandRows(bool wine);

// Copies `width` x `height` pixels of `screen` from `origin` on into `target` at 0,0 with
// SRCCOPY | CAPTUREBLT, in reads of `bandRows` rows each (0: one read).
void CopyScreenRows(HDC target, HDC screen, POINT origin, int width, int height, int bandRows);
