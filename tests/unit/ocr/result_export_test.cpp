// The result folder on a real file system under Wine: its three files, the text's bytes, a
// folder reused only by its own window within its second, suffixes for names that are taken,
// nothing half-written, nothing at all where the folder cannot be made; and the clipboard copy.
#include <doctest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capturo/ocr/ResultExport.h"
#include "capturo/ocr/ResultText.h"

namespace {

// Keeps GDI+ started for one test case. The token stays 0 if startup does not succeed, and the
// destructor then skips shutdown.
struct GdiplusForTests {
    GdiplusForTests() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusForTests() {
        if (token) Gdiplus::GdiplusShutdown(token);
    }
    ULONG_PTR token = 0;
};

// GetTempPathW's result ends in a backslash, so the name is appended directly.
std::wstring TempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

// Binary mode keeps line endings as written. A missing file gives an empty string.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Deletes the three known result files, then the folder. Any other leftover keeps the folder,
// since RemoveDirectoryW only removes an empty one.
void RemoveResultFolder(const std::wstring& folder) {
    for (const wchar_t* name : {L"\\result.txt", L"\\result.json", L"\\pic.jpg"})
        DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

// The files of a folder, sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::wcscmp(data.cFileName, L".") && std::wcscmp(data.cFileName, L".."))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the content one fixed block, so result.json can be compared with ResultJson of the same
// block.
tagResultContent Content(const std::wstring& text, ComposeFn compose) {
    tagResultContent content;
    content.text = text;
    content.blocks = {{1, RECT{1, 2, 3, 4}, L"ab", 90}};
    content.compose = std::move(compose);
    return content;
}

// Each call makes a new 30 by 20 screen-compatible bitmap and hands it to a BitmapHandle. When a
// counter is given, every call adds one to it.
ComposeFn Picture(int* composed = nullptr) {
    return [composed] {
        if (composed) ++*composed;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 20);
        ReleaseDC(nullptr, screen);
        return uilib::BitmapHandle(bitmap);
    };
}

// The fixed moment whose folder name is 202435972_OCR.
SYSTEMTIME March5() {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 9;
    t.wMinute = 7;
    t.wSecond = 2;
    return t;
}

} // namespace

TEST_CASE("the result folder holds the text in the ANSI code page and the picture as JPEG") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_out");
    CreateDirectoryW(picked.c_str(), nullptr);
    const std::wstring folder = picked + L"\\202435972_OCR";
    RemoveResultFolder(folder);

    tagOwnResultFolder own;
    // The folder is made under picked, named from the moment; own records it as this window's
    // folder.
    REQUIRE(WriteResultFolder(picked, March5(), Content(L"ab\ncd\n", Picture()), own));
    CHECK(own.path == folder);
    CHECK(ReadBytes(folder + L"\\result.txt") == "ab\ncd\n"); // no BOM, no zero byte
    CHECK(ReadBytes(folder + L"\\result.json") == *ResultJson({{1, RECT{1, 2, 3, 4}, L"ab", 90}}));
    const std::string jpeg = ReadBytes(folder + L"\\pic.jpg");
    REQUIRE(jpeg.size() > 3);
    CHECK(jpeg.substr(0, 3) == "\xFF\xD8\xFF");

    // The same window in the same second again: its folder is reused and the files overwritten.
    REQUIRE(WriteResultFolder(picked + L"\\", March5(), Content(L"", Picture()), own));
    // A picked path ending in a backslash still yields the same folder, so the join does not
    // double the separator. The empty text leaves result.txt empty.
    CHECK(own.path == folder);
    CHECK(ReadBytes(folder + L"\\result.txt").empty());
    CHECK(ReadBytes(folder + L"\\pic.jpg").size() > 3);

    const std::wstring other = L"\u4e2d\u6587 \u0e01"; // Chinese and a Thai letter
    REQUIRE(WriteResultFolder(picked, March5(), Content(other, Picture()), own));
    // Comparing with ToCodePage's own output lets the check hold whatever the ANSI code page does
    // with characters it lacks.
    CHECK(ReadBytes(folder + L"\\result.txt") == *ToCodePage(other, CP_ACP));
    // Exactly the three files: no temporary file is left beside them.
    CHECK(FilesIn(folder) == std::vector<std::wstring>{L"pic.jpg", L"result.json", L"result.txt"});
    RemoveResultFolder(folder);
    RemoveDirectoryW(picked.c_str());
}

TEST_CASE("a vanished folder gets nothing and composes nothing") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_gone");
    RemoveResultFolder(picked + L"\\202435972_OCR");
    RemoveDirectoryW(picked.c_str());
    int composed = 0;
    tagOwnResultFolder own;
    // picked was removed above, and the write must not create it again.
    CHECK_FALSE(WriteResultFolder(picked, March5(), Content(L"text", Picture(&composed)), own));
    CHECK_FALSE(Exists(picked));
    CHECK(composed == 0);
}

TEST_CASE("a folder where result.txt cannot be made gets no picture") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_blocked");
    const std::wstring folder = picked + L"\\202435972_OCR";
    // A folder named result.txt left by an earlier run would keep RemoveResultFolder from removing
    // the folder, so it goes first.
    RemoveDirectoryW((folder + L"\\result.txt").c_str());
    RemoveResultFolder(folder);
    CreateDirectoryW(picked.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // (A read-only result.txt cannot stand in: the tests run as root, whom Unix permissions do not
    // stop.) A folder named result.txt stands where the file should go.
    CreateDirectoryW((folder + L"\\result.txt").c_str(), nullptr);
    int composed = 0;
    // own names this very folder and moment, so the reuse path is taken, and the write must still
    // stop at result.txt.
    tagOwnResultFolder own{folder, March5()}; // even the window's own folder
    CHECK_FALSE(WriteResultFolder(picked, March5(), Content(L"text", Picture(&composed)), own));
    CHECK(composed == 0);
    CHECK_FALSE(Exists(folder + L"\\pic.jpg"));
    CHECK(FilesIn(folder) == std::vector<std::wstring>{L"result.txt"}); // no temporary file either
    RemoveDirectoryW((folder + L"\\result.txt").c_str());
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(picked.c_str());
}

TEST_CASE("a folder of the same name from another moment or window is never written into") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_taken");
    const std::wstring base = picked + L"\\2026111123_OCR";
    for (const wchar_t* suffix : {L"", L"_2", L"_3"})
        RemoveResultFolder(base + suffix);
    CreateDirectoryW(picked.c_str(), nullptr);
    SYSTEMTIME january{}, november{};
    // Month 1 day 11 and month 11 day 1 run together unpadded as the same digits, so both moments
    // map to base.
    january.wYear = november.wYear = 2026;
    january.wMonth = 1;
    january.wDay = 11;
    november.wMonth = 11;
    november.wDay = 1;
    january.wHour = november.wHour = 1;
    january.wMinute = november.wMinute = 2;
    january.wSecond = november.wSecond = 3;

    tagOwnResultFolder first;
    REQUIRE(WriteResultFolder(picked, january, Content(L"january\n", Picture()), first));
    CHECK(first.path == base);
    // Another window (a second instance, or this one after a restart) at the same second.
    tagOwnResultFolder second;
    // A default own owns nothing, so base counts as taken and the first free candidate, _2, is
    // used.
    REQUIRE(WriteResultFolder(picked, january, Content(L"other\n", Picture()), second));
    CHECK(second.path == base + L"_2");
    // The first window ten months later: same name, another moment.
    REQUIRE(WriteResultFolder(picked, november, Content(L"november\n", Picture()), first));
    CHECK(first.path == base + L"_3");
    CHECK(ReadBytes(base + L"\\result.txt") == "january\n");
    CHECK(ReadBytes(base + L"_2\\result.txt") == "other\n");
    CHECK(ReadBytes(base + L"_3\\result.txt") == "november\n");
    // The window's own folder gone: a new one is made, not a suffix.
    RemoveResultFolder(base + L"_3");
    // base and _2 still stand, so the first free candidate is _3 again.
    REQUIRE(WriteResultFolder(picked, november, Content(L"again\n", Picture()), first));
    CHECK(first.path == base + L"_3");
    for (const wchar_t* suffix : {L"", L"_2", L"_3"})
        RemoveResultFolder(base + suffix);
    RemoveDirectoryW(picked.c_str());
}

TEST_CASE("a file that cannot be written whole keeps what it held and leaves no temporary file") {
    const std::wstring folder = TempFolder(L"ocr_replace_test");
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\result.txt";
    { std::ofstream(path.c_str(), std::ios::binary) << "old"; }
    struct Case {
        const char* name;
        bool writes;
        bool succeeds;
    };
    // The two ways a writer can report failure: after writing part of the temporary file, and
    // after writing nothing.
    const Case cases[] = {{"the write fails half-way", true, false},
                          {"nothing could be written", false, false}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::wstring used;
        // The writer gets the temporary path and returns whether it wrote the whole file;
        // WriteFileReplacing's result follows it.
        CHECK_FALSE(WriteFileReplacing(path, [&](const std::wstring& temporary) {
            used = temporary;
            if (c.writes) std::ofstream(temporary.c_str(), std::ios::binary) << "half";
            return c.succeeds;
        }));
        // The temporary file sits in the same folder, named with a leading "~" and keeping the
        // target's extension.
        CHECK(used.rfind(folder + L"\\~", 0) == 0);     // beside it
        CHECK(used.substr(used.size() - 4) == L".txt"); // with its ending
        CHECK(ReadBytes(path) == "old");
        // After a failure only the original file remains; the temporary file is gone.
        CHECK(FilesIn(folder) == std::vector<std::wstring>{L"result.txt"});
    }
    // A writer that succeeds replaces the contents and leaves no temporary file behind.
    CHECK(WriteFileReplacing(path, [](const std::wstring& temporary) {
        std::ofstream(temporary.c_str(), std::ios::binary) << "new";
        return true;
    }));
    CHECK(ReadBytes(path) == "new");
    CHECK(FilesIn(folder) == std::vector<std::wstring>{L"result.txt"});
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_CASE("a picture whose folder vanished while it was composed is not written and nothing is left") {
    GdiplusForTests gdiplus;
    const std::wstring folder = TempFolder(L"ocr_vanishing");
    CreateDirectoryW(folder.c_str(), nullptr);
    const ComposeFn picture = Picture();
    // Removes the folder (still empty) before composing, so the target's folder is gone when the
    // picture is ready.
    const ComposeFn vanishing = [&] {
        RemoveDirectoryW(folder.c_str());
        return picture();
    };
    CHECK_FALSE(ExportSelection(folder + L"\\pic.jpg", vanishing));
    // ExportSelection does not recreate the folder.
    CHECK_FALSE(Exists(folder));
    // An unwritable name (a folder stands there) keeps the folder and leaves no temporary file.
    CreateDirectoryW(folder.c_str(), nullptr);
    // A folder named pic.bmp stands where the file would go.
    CreateDirectoryW((folder + L"\\pic.bmp").c_str(), nullptr);
    CHECK_FALSE(ExportSelection(folder + L"\\pic.bmp", picture));
    CHECK(FilesIn(folder) == std::vector<std::wstring>{L"pic.bmp"});
    RemoveDirectoryW((folder + L"\\pic.bmp").c_str());
    RemoveDirectoryW(folder.c_str());
}

namespace {

// A window of this thread to own the clipboard.
struct OwnerWindow {
    // The STATIC class needs no registration. The window has no size and is never shown. Creation
    // can return null, so the test checks hwnd.
    HWND hwnd =
        CreateWindowExW(0, L"STATIC", L"clipboard owner", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

// Reads until a zero unit of `unit` bytes: 1 for CF_TEXT, 2 for CF_UNICODETEXT, so 'a' in UTF-16
// (bytes 61 00) is not taken for the end. The result excludes the terminator. A clipboard that
// cannot be opened gives an empty string.
std::string ClipboardBytes(UINT format, size_t unit) {
    std::string bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const void* p = GlobalLock(data)) {
            const char* c = static_cast<const char*>(p);
            size_t n = 0;
            while (!std::all_of(c + n, c + n + unit, [](char x) { return x == 0; }))
                n += unit;
            bytes.assign(c, n);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

} // namespace

TEST_CASE("the copied text belongs to the window that copied it, as ANSI and as UTF-16 text") {
    OwnerWindow owner;
    REQUIRE(owner.hwnd);
    const std::wstring text = L"ab\n\u4e2d\u6587\u0e01\n"; // the Thai letter is not in code page 936
    REQUIRE(CopyTextToClipboard(owner.hwnd, text));
    CHECK(GetClipboardOwner() == owner.hwnd);
    // CP_THREAD_ACP is the code page the copy is compared in, so the Thai letter becomes whatever
    // that conversion puts in its place.
    CHECK(ClipboardBytes(CF_TEXT, 1) == *ToCodePage(text, CP_THREAD_ACP));
    const std::string wide = ClipboardBytes(CF_UNICODETEXT, 2);
    // Two bytes a unit, so the byte count halves to the number of UTF-16 units.
    CHECK(std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size() / 2) == text);
}
