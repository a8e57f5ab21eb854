// The recognised text's ways out: the clipboard (ANSI and UTF-16 text), and a new time-stamped
// folder with "result.txt", "result.json" and "pic.jpg" inside a folder the user picks.
// UI thread only. Failures are passed over: nothing half-written is left behind, and the
// clipboard's two failures go to standard output, which the program does not show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "capturo/annotate/ImageExport.h"
#include "capturo/ocr/ResultText.h"

// What the clipboard's two failures write to standard output.
extern const char kClipboardOpenFailed[];
extern const char kClipboardMemoryFailed[];

// Opens the clipboard for `owner` (Windows refuses the data of a clipboard opened without an
// owner once it is emptied), empties it and puts `text` on it as CF_TEXT in the thread's ANSI
// code page and as CF_UNICODETEXT. True when the CF_TEXT went over.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

// What a result folder is made of.
struct tagResultContent {
    std::wstring text;                  // "result.txt": the rows' text
    std::vector<tagResultBlock> blocks; // "result.json"
    ComposeFn compose;                  // "pic.jpg"
};

// The result folder a result window made last and the moment it is named after: a save from the
// same window within the same second writes into it again; any other folder of the same name is
// left alone and the new one gets a suffix.
struct tagOwnResultFolder {
    std::wstring path;
    SYSTEMTIME time{};
};

// Asks for a folder (opening on the one picked last in this process, at first the desktop)
// and writes the result folder there.
void SaveResults(HWND owner, const tagResultContent& content, tagOwnResultFolder& own);

// The folder writing without the picker: "result.txt" (the text in the system ANSI code page,
// no BOM, no zero byte), "result.json" (UTF-8) and "pic.jpg" (the composed picture, as JPEG),
// each written whole or not at all. False when the folder or "result.txt" could not be made, or
// the memory for the text could not be had ("result.txt" then stays empty); nothing after a
// failure is written.
bool WriteResultFolder(const std::wstring& pickedFolder, const SYSTEMTIME& time,
                       const tagResultContent& content, tagOwnResultFolder& own);
