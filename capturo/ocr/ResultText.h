// The recognised text on its way out: the blocks' texts as rows, the rows' text, the result
// folder's name, the ANSI bytes for the clipboard and the text file, the blocks as JSON and the
// line shown when there are no rows. Pure functions; those that build large strings report a
// failed allocation as nullopt instead of throwing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A block's ANSI text (code page `codePage`) as UTF-16, with every CR and LF removed.
std::wstring RowTextFromBlock(const char* ansiText, UINT codePage);

// Each row's text followed by one line feed.
std::wstring JoinRowsText(const std::vector<std::wstring>& rows);

// "%d%d%d%d%d%d_OCR" from the local time: year, month, day, hour, minute, second, unpadded.
std::wstring ResultFolderName(const SYSTEMTIME& time);

// The n-th name tried for a result folder: `base` itself first, then "<base>_2", "<base>_3"…
// (the unpadded time stamp gives different moments the same name).
std::wstring ResultFolderCandidate(const std::wstring& base, int n);

// `text` in `codePage`; characters it cannot hold become its default character. No zero byte.
// nullopt when the memory for the bytes cannot be had.
std::optional<std::string> ToCodePage(const std::wstring& text, UINT codePage);

// What goes on the clipboard as CF_TEXT: the converted bytes and one terminating zero byte.
std::optional<std::string> ClipboardTextBytes(const std::wstring& text, UINT codePage);

// One block of a saved result.
struct tagResultBlock {
    int number = 0;    // from 1, the row's number
    RECT box{};        // in pixels of the recognition picture
    std::wstring text; // the row's text as it stands
    int confidence = 0;
};

// A JSON string literal (quotes included) of `text` in UTF-8: quote, backslash and control
// characters escaped, a lone surrogate replaced by U+FFFD.
std::string JsonString(const std::wstring& text);

// "result.json": {"blocks": [{"number", "box": {"left", "top", "right", "bottom"}, "text",
// "confidence"}, …]} in UTF-8. nullopt when the memory for it cannot be had.
std::optional<std::string> ResultJson(const std::vector<tagResultBlock>& blocks);

// The line the result window shows where its rows would be: nullptr while there are rows;
// "识别引擎不可用" when the engine could not run (a negative result), else "未识别到文字".
const wchar_t* EmptyResultsLine(int engineResult, size_t rowCount);
