// The recognised text on its way out: the blocks' texts as rows, the rows' text, the result
// folder's name and the ANSI bytes for the clipboard and the text file. Pure functions.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A block's ANSI text (code page `codePage`) as UTF-16, with every CR and LF removed.
std::wstring RowTextFromBlock(const char* ansiText, UINT codePage);

// Each row's text followed by one line feed.
std::wstring JoinRowsText(const std::vector<std::wstring>& rows);

// "%d%d%d%d%d%d_OCR" from the local time: year, month, day, hour, minute, second, unpadded.
std::wstring ResultFolderName(const SYSTEMTIME& time);

// `text` in `codePage`; characters it cannot hold become its default character. No zero byte.
std::string ToCodePage(const std::wstring& text, UINT codePage);

// What goes on the clipboard as CF_TEXT: the converted bytes and one terminating zero byte.
std::string ClipboardTextBytes(const std::wstring& text, UINT codePage);
