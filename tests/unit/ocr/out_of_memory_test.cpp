// Copying and saving recognised text when memory runs out: this program's operator new fails
// every allocation above a limit while a test sets one, as a long text would on a full heap.
// The copy writes its message and throws nothing; the save leaves "result.txt" empty and
// writes no "pic.jpg".
#include <doctest.h>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "capturo/ocr/ResultExport.h"

namespace {

// Read by the replaced operator new on every allocation in this program, doctest's own included,
// so a test sets it only around the one call under test and resets it to 0 before its checks
// allocate.
size_t g_allocationLimit = 0; // 0: no limit

} // namespace

// Replaces the global throwing operator new for the whole program: a request above a set limit
// throws std::bad_alloc as a full heap would, and any other request goes to malloc, where size 0
// asks for 1 byte so a non-null pointer still comes back.
void* operator new(std::size_t size) {
    if (g_allocationLimit && size > g_allocationLimit) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Blocks from the malloc-based new above are given back with free, through both the plain and the
// sized form.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Allocations above `bytes` fail while it lives.
struct AllocationLimit {
    // The destructor resets the limit to 0 rather than to an earlier value, so limits cannot be
    // nested.
    explicit AllocationLimit(size_t bytes) { g_allocationLimit = bytes; }
    ~AllocationLimit() { g_allocationLimit = 0; }
};

// What the code under test writes to standard output while it lives.
class CapturedOutput {
  public:
    // Points descriptor 1 at a temporary file. The earlier flush keeps text buffered before the
    // capture out of the file, saved_ keeps a duplicate of the real stdout, and the file's own
    // descriptor is closed because descriptor 1 now holds it open.
    CapturedOutput() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"ocr_memory_stdout.txt";
        std::fflush(stdout);
        saved_ = _dup(1);
        const int file = _wopen(path_.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
        _dup2(file, 1);
        _close(file);
    }
    // Restores first, because while descriptor 1 still holds the file open it cannot be deleted.
    ~CapturedOutput() {
        Restore();
        DeleteFileW(path_.c_str());
    }
    // Ends the capture before reading, so everything flushed so far is in the file; later writes
    // go to the real stdout.
    std::string Text() {
        Restore();
        std::ifstream in(path_.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    // Runs at most once, since saved_ becomes -1, so the destructor after Text does nothing more
    // here.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        _dup2(saved_, 1);
        _close(saved_);
        saved_ = -1;
    }
    std::wstring path_;
    int saved_ = -1;
};

// Each 'a' becomes one narrow byte, so the converted text is about 2 MB, above the 1 MB limit. The
// wide text is built at static initialisation, while no limit is set.
const std::wstring kLongText(2 * 1024 * 1024, L'a'); // 2 MB once converted
constexpr size_t kLimit = 1024 * 1024;

std::wstring TempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST_CASE("copying a text whose conversion finds no memory reports it and throws nothing") {
    // Made before the limit is set, so the window's own allocations are not refused.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(owner);
    CapturedOutput output;
    bool copied = true;
    {
        // The inner scope ends the limit before the checks below run.
        AllocationLimit limit(kLimit);
        CHECK_NOTHROW(copied = CopyTextToClipboard(owner, kLongText));
    }
    // The copy must also report failure through its return value, not only through its message.
    CHECK_FALSE(copied);
    CHECK(output.Text() == kClipboardMemoryFailed);
    // A failed copy leaves no ANSI text on the clipboard.
    CHECK_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    DestroyWindow(owner);
}

TEST_CASE("saving a text whose conversion finds no memory leaves result.txt empty and no picture") {
    const std::wstring picked = TempFolder(L"ocr_memory_out");
    CreateDirectoryW(picked.c_str(), nullptr);
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 9;
    time.wMinute = 7;
    time.wSecond = 2;
    // The name ResultFolderName gives for this moment; result_text_test checks it.
    const std::wstring folder = picked + L"\\202435972_OCR";
    // Clears files from an earlier run; RemoveDirectoryW only removes an empty folder.
    for (const wchar_t* name : {L"\\result.txt", L"\\result.json", L"\\pic.jpg"})
        DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());

    tagResultContent content;
    content.text = kLongText;
    int composed = 0;
    // Counts calls, so the test can prove no picture was composed once the text could not be
    // written.
    content.compose = [&] {
        ++composed;
        return uilib::BitmapHandle();
    };
    tagOwnResultFolder own;
    bool written = true;
    {
        AllocationLimit limit(kLimit);
        CHECK_NOTHROW(written = WriteResultFolder(picked, time, content, own));
    }
    CHECK_FALSE(written);
    CHECK(Exists(folder + L"\\result.txt"));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    REQUIRE(GetFileAttributesExW((folder + L"\\result.txt").c_str(), GetFileExInfoStandard, &data));
    // Only the low 32 bits of the size are read; an empty file has 0 there.
    CHECK(data.nFileSizeLow == 0);
    CHECK_FALSE(Exists(folder + L"\\pic.jpg"));
    CHECK(composed == 0);
    for (const wchar_t* name : {L"\\result.txt", L"\\result.json", L"\\pic.jpg"})
        DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(picked.c_str());
}
