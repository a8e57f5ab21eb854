// The recognition picture's registration under a fresh name per job ("OcrPicName0",
// "OcrPicName1", ...). From its registration the image table owns the picture; the next job's
// registration removes the old name and with it releases the old picture, once.
// UI thread: the table belongs to the capture window's thread.
#pragma once

#include <windows.h>

#include <string>

#include "uilib/UILib.h"

std::wstring RecognitionPictureName(int counter);

// Removes `name` (nothing while it is empty), names the picture after `counter` and counts one
// up, and registers `picture` (if any) under the new name: `width` x `height`, no alpha, in the
// table shared by the process's windows, so that the result window finds it by name.
void ReplaceRecognitionPicture(CPaintManagerUI& manager, CDuiString& name, int& counter, HBITMAP picture,
                               int width, int height);
