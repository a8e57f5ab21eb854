// The recognised text's ways out: the clipboard as ANSI text, and a new time-stamped folder
// with "result.txt" and "pic.jpg" inside a folder the user picks. UI thread only.
// Failures are passed over: nothing half-written is reported, and the clipboard's two failures
// go to standard output, which the program does not show.
#pragma once

#include <windows.h>

#include <string>

#include "capturo/annotate/ImageExport.h"

// Puts `text` on the clipboard as CF_TEXT in the thread's ANSI code page.
void CopyTextToClipboard(const std::wstring& text);

// Asks for a folder (opening on the one picked last in this process, at first the desktop)
// and writes "<picked>\<time>_OCR\result.txt" (the text in the system ANSI code page, no BOM,
// no zero byte) and "pic.jpg" (the picture `compose` makes, as JPEG).
void SaveResults(HWND owner, const std::wstring& text, const ComposeFn& compose);

// The folder writing without the picker: false when the folder or "result.txt" could not be
// made (then nothing else is written).
bool WriteResultFolder(const std::wstring& pickedFolder, const SYSTEMTIME& time, const std::wstring& text,
                       const ComposeFn& compose);
