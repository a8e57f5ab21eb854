// The frozen desktop image, the translucent mask, and the mask's attribute string with its hole.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

#include "capturo/app/SelectionGeometry.h"
#include "uilib/core/Handles.h"

// The screen as a session sees it, in screen pixels: the virtual screen (every monitor's
// bounding box, with a negative origin when a monitor lies left of or above the primary one)
// and the monitors' work areas. On a one-monitor desktop the screen is the desktop window's
// rectangle and the one area is that whole rectangle, as the single-screen placement has it.
struct tagScreenLayout {
    RECT screen{};
    std::vector<RECT> monitorAreas;
};
// Read afresh each time: a monitor plugged in or out between sessions counts at the next one.
tagScreenLayout ReadScreenLayout();
// A copy of `screen` (screen pixels) read in one piece from the screen's DC, layered windows
// included; areas that no monitor shows read as whatever the system returns there. Its alpha
// bytes are whatever the capture left (garbage under Wine): the image is only ever drawn
// opaque, and the exports write opaque pixels, so they are not touched on the way to the first
// frame.
uilib::BitmapHandle CaptureDesktopBitmap(const RECT& screen);
// A `width` x `height` bitmap compatible with `window`, filled with black at alpha 0x4F.
uilib::BitmapHandle CreateMaskBitmap(HWND window, int width, int height);
// "file='<mask>' scale9='l,t,r,b' hole='true'", at most 259 characters.
std::wstring MaskAttributeText(const wchar_t* maskImageName, const tagSelectionInsets& insets);
