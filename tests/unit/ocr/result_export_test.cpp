// The result folder on a real file system under Wine: both files, the text's bytes, a reused
// folder, and nothing at all where the folder cannot be made.
#include <doctest.h>

#include <windows.h>
#include <gdiplus.h>

#include <fstream>
#include <iterator>
#include <string>

#include "capturo/ocr/ResultExport.h"
#include "capturo/ocr/ResultText.h"

namespace {

struct GdiplusForTests {
    GdiplusForTests() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusForTests() { if (token) Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

std::wstring TempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveResultFolder(const std::wstring& folder) {
    DeleteFileW((folder + L"\\result.txt").c_str());
    DeleteFileW((folder + L"\\pic.jpg").c_str());
    RemoveDirectoryW(folder.c_str());
}

ComposeFn Picture(int* composed = nullptr) {
    return [composed] {
        if (composed) ++*composed;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 20);
        ReleaseDC(nullptr, screen);
        return uilib::BitmapHandle(bitmap);
    };
}

SYSTEMTIME March5() {
    SYSTEMTIME t{};
    t.wYear = 2024; t.wMonth = 3; t.wDay = 5; t.wHour = 9; t.wMinute = 7; t.wSecond = 2;
    return t;
}

}  // namespace

TEST_CASE("the result folder holds the text in the ANSI code page and the picture as JPEG") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_out");
    CreateDirectoryW(picked.c_str(), nullptr);
    const std::wstring folder = picked + L"\\202435972_OCR";
    RemoveResultFolder(folder);

    const std::wstring text = L"ab\ncd\n";
    REQUIRE(WriteResultFolder(picked, March5(), text, Picture()));
    CHECK(ReadBytes(folder + L"\\result.txt") == "ab\ncd\n");   // no BOM, no zero byte
    const std::string jpeg = ReadBytes(folder + L"\\pic.jpg");
    REQUIRE(jpeg.size() > 3);
    CHECK(jpeg.substr(0, 3) == "\xFF\xD8\xFF");

    // The same second again: the folder is reused and both files are overwritten.
    REQUIRE(WriteResultFolder(picked + L"\\", March5(), L"", Picture()));
    CHECK(ReadBytes(folder + L"\\result.txt").empty());
    CHECK(ReadBytes(folder + L"\\pic.jpg").size() > 3);

    const std::wstring other = L"\u4e2d\u6587 \u0e01";   // Chinese and a Thai letter
    REQUIRE(WriteResultFolder(picked, March5(), other, Picture()));
    CHECK(ReadBytes(folder + L"\\result.txt") == ToCodePage(other, CP_ACP));
    RemoveResultFolder(folder);
    RemoveDirectoryW(picked.c_str());
}

TEST_CASE("a vanished folder gets nothing and composes nothing") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_gone");
    RemoveResultFolder(picked + L"\\202435972_OCR");
    RemoveDirectoryW(picked.c_str());
    int composed = 0;
    CHECK_FALSE(WriteResultFolder(picked, March5(), L"text", Picture(&composed)));
    CHECK_FALSE(Exists(picked));
    CHECK(composed == 0);
}

TEST_CASE("a folder where result.txt cannot be made gets no picture") {
    GdiplusForTests gdiplus;
    const std::wstring picked = TempFolder(L"ocr_results_blocked");
    const std::wstring folder = picked + L"\\202435972_OCR";
    RemoveDirectoryW((folder + L"\\result.txt").c_str());
    RemoveResultFolder(folder);
    CreateDirectoryW(picked.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // (A read-only result.txt cannot stand in: the tests run as root, whom Unix permissions do not
    // stop.) A folder named result.txt stands where the file should go.
    CreateDirectoryW((folder + L"\\result.txt").c_str(), nullptr);
    int composed = 0;
    CHECK_FALSE(WriteResultFolder(picked, March5(), L"text", Picture(&composed)));
    CHECK(composed == 0);
    CHECK_FALSE(Exists(folder + L"\\pic.jpg"));
    RemoveDirectoryW((folder + L"\\result.txt").c_str());
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(picked.c_str());
}
