// textsight.dll end to end with the real runtime and models: a picture drawn with GDI is read line by
// line; a missing or wrong runtime library, a missing or damaged model and an unreadable picture give
// their negative results and no blocks, in bounded time; the models are released after the idle time.
#include <doctest.h>

#include "textsight.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t old[2048];
        // On success GetEnvironmentVariableW returns the length without the terminator; when the
        // buffer is too small it returns the size needed. So n >= 2048 counts as having no old
        // value.
        DWORD n = GetEnvironmentVariableW(name, old, 2048);
        hadOld_ = n > 0 && n < 2048;
        if (hadOld_) old_.assign(old, n);
        // An empty new value removes the variable instead of setting it to an empty string.
        SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
    }
    // Puts the old value back or, when there was none, deletes the variable.
    ~ScopedVariable() { SetEnvironmentVariableW(name_, hadOld_ ? old_.c_str() : nullptr); }

  private:
    const wchar_t* name_;
    std::wstring old_;
    bool hadOld_ = false;
};

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    // Lists only the folder's own entries, skipping . and .., so subfolder names come back too. A
    // folder that cannot be searched gives an empty list.
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// A private temporary folder for one test, which becomes TMP and TEMP while the test runs.
class PrivateTempFolder {
  public:
    PrivateTempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The static counter and the process id make each folder name unique within a run, for
        // example textsight-test-1234-1 and then textsight-test-1234-2.
        static int counter = 0;
        path_ = std::wstring(base) + L"textsight-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        CreateDirectoryW(path_.c_str(), nullptr);
        // TMP and TEMP point at the folder, so any temporary files written during recognition land
        // where the test can list them.
        tmp_ = std::make_unique<ScopedVariable>(L"TMP", path_);
        temp_ = std::make_unique<ScopedVariable>(L"TEMP", path_);
    }
    // The body deletes the files one level deep and then the folder. The members are destroyed
    // after the body, so TEMP and then TMP regain their old values once the folder is gone.
    ~PrivateTempFolder() {
        for (const std::wstring& name : FilesIn(path_))
            DeleteFileW((path_ + L"\\" + name).c_str());
        RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }

  private:
    std::wstring path_;
    std::unique_ptr<ScopedVariable> tmp_, temp_;
};

// Draws lines of text black on white with GDI and writes them as a 24-bit bottom-up BMP.
bool WriteTextPicture(const std::wstring& path, int width, int height,
                      const std::vector<std::pair<const wchar_t*, const wchar_t*>>& fontAndText) {
    BITMAPINFO info{};
    // A positive height makes the DIB bottom-up, the same row order a BMP file stores, so its bits
    // can be written out as they are.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!dib || !dc) return false;
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    int y = 8;
    for (const auto& [face, text] : fontAndText) {
        HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 NONANTIALIASED_QUALITY, 0, face);
        HGDIOBJ oldFont = SelectObject(dc, font);
        TextOutW(dc, 8, y, text, static_cast<int>(wcslen(text)));
        SelectObject(dc, oldFont);
        DeleteObject(font);
        y += 26;
    }
    // GdiFlush finishes pending GDI drawing before the bits are read straight from memory.
    GdiFlush();
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    // Each row is padded to a multiple of 4 bytes: width 120 gives 360 bytes, while width 101
    // would give 303, rounded up to 304. imageSize is that stride times the height.
    DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u, imageSize = stride * height;
    // 0x4D42 is the BM signature in little-endian order. The pixel data starts straight after the
    // two headers, 14 + 40 = 54 bytes in.
    BITMAPFILEHEADER file{0x4D42,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageSize),
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    info.bmiHeader.biSizeImage = imageSize;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // The && chain stops at the first failed write. The handle is still closed and the DIB deleted
    // whatever the outcome.
    bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              WriteFile(out, &info.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr) &&
              WriteFile(out, bits, imageSize, &written, nullptr);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    DeleteObject(dib);
    return ok;
}

std::string Ansi(const wchar_t* text) {
    // The first call returns the size including the terminator, so the string gets n - 1
    // characters. The second call converts only when there is at least one character.
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, text, -1, s.data(), n, nullptr, nullptr);
    return s;
}

int Recognise(std::wstring path, std::vector<tagScShape>& blocks) {
    // Each recognition uses its own CPubData around a single GetText_JK call. The result is the
    // block count on success; the failure tests compare it with the kTextsight codes.
    PubData::CPubData* engine = new PubData::CPubData();
    int result = engine->GetText_JK(path, blocks);
    delete engine;
    return result;
}

std::wstring BesideTest(const wchar_t* name) {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The executable's full path is cut after its last backslash, so the name resolves beside the
    // test program. An empty name gives the folder with a trailing backslash.
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

// A copy of the parts beside the test in a private folder, damaged as `damage` says.
class PartsFolder {
  public:
    // Each instance copies all four parts into its own subfolder of the base, so damaging one case
    // never touches the originals or another case.
    PartsFolder(const std::wstring& base, const std::wstring& name) : path_(base + L"\\" + name) {
        CreateDirectoryW(path_.c_str(), nullptr);
        for (const wchar_t* part : kParts)
            CopyFileW(BesideTest(part).c_str(), (path_ + L"\\" + part).c_str(), FALSE);
    }
    ~PartsFolder() {
        for (const std::wstring& file : FilesIn(path_))
            DeleteFileW((path_ + L"\\" + file).c_str());
        RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }
    void Remove(const wchar_t* part) { DeleteFileW((path_ + L"\\" + part).c_str()); }
    void Replace(const wchar_t* part, const std::wstring& with) {
        CopyFileW(with.c_str(), (path_ + L"\\" + part).c_str(), FALSE);
    }
    // Keeps the first `keep` bytes of the part (0 < keep < 1 of its size), or overwrites its middle.
    void Damage(const wchar_t* part, double keep, bool scramble) {
        std::wstring file = path_ + L"\\" + part;
        HANDLE h =
            CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(h != INVALID_HANDLE_VALUE);
        LARGE_INTEGER size{};
        GetFileSizeEx(h, &size);
        LARGE_INTEGER at{};
        // keep = 0.5 on a 1000-byte file puts the cut at byte 500.
        at.QuadPart = static_cast<LONGLONG>(size.QuadPart * keep);
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        if (scramble) {
            // Scrambling writes 4096 bytes of a fixed pattern from the cut onward and overwrites
            // the first 64 bytes too, leaving the file at least as long as the cut. Without
            // scrambling the file simply ends at the cut.
            std::vector<char> noise(4096);
            for (size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<char>(i * 131 + 7);
            DWORD written = 0;
            WriteFile(h, noise.data(), static_cast<DWORD>(noise.size()), &written, nullptr);
            SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_BEGIN);
            WriteFile(h, noise.data(), 64, &written, nullptr);
        } else {
            SetEndOfFile(h);
        }
        CloseHandle(h);
    }

    // The runtime library, the two models and the key list; every case gets a copy of all four.
    static constexpr const wchar_t* kParts[] = {L"onnxruntime.dll", L"ch_PP-OCRv4_det_infer.onnx",
                                                L"ch_PP-OCRv4_rec_infer.onnx", L"ppocr_keys_v1.txt"};

  private:
    std::wstring path_;
};

bool RuntimeLoadedFrom(const std::wstring& folder) {
    // With a full path, GetModuleHandleW finds a module only if that very file is loaded in the
    // process, so this tells which folder the runtime came from.
    return GetModuleHandleW((folder + L"\\onnxruntime.dll").c_str()) != nullptr;
}

// One recognition on a thread of its own.
struct Job {
    std::wstring path;
    int result = 0;
    std::string text;
};

DWORD WINAPI RunJob(void* p) {
    Job& job = *static_cast<Job*>(p);
    std::vector<tagScShape> blocks;
    job.result = Recognise(job.path, blocks);
    // The first block's text is copied into a std::string before blocks goes out of scope; an
    // empty result leaves the text empty.
    job.text = blocks.empty() ? "" : blocks[0].text;
    return 0;
}

std::wstring TestFolder() {
    std::wstring self = BesideTest(L"");
    // Drops the trailing backslash that BesideTest leaves on an empty name.
    return self.substr(0, self.size() - 1);
}

} // namespace

TEST_CASE("a picture with known text comes back line by line, in reading order, in the ANSI code page") {
    PrivateTempFolder temp;
    std::wstring picture = temp.Path() + L"\\known.bmp";
    // Three lines are drawn at y = 8, 34 and 60, 26 pixels apart, in a 14-pixel font. The third
    // uses a face and text given as wide-character escapes.
    REQUIRE(WriteTextPicture(picture, 300, 86,
                             {{L"Tahoma", L"Open the settings file"},
                              {L"Tahoma", L"Save changes before closing"},
                              {L"\x5FAE\x8F6F\x96C5\x9ED1", L"\x6253\x5F00\x6587\x4EF6"}}));
    std::vector<tagScShape> blocks;
    CHECK(Recognise(picture, blocks) == 3);
    REQUIRE(blocks.size() == 3);
    CHECK(std::string(blocks[0].text) == "Open the settings file");
    CHECK(std::string(blocks[1].text) == "Save changes before closing");
    // The expected bytes come from converting the wide text to the process's ANSI code page, which
    // is the form the block text is compared in.
    CHECK(std::string(blocks[2].text) == Ansi(L"\x6253\x5F00\x6587\x4EF6"));
    for (size_t i = 0; i < blocks.size(); ++i) {
        CAPTURE(i);
        const tagScShape& b = blocks[i];
        // The bounds allow a few pixels of slack around each drawn line. For line i the top must
        // be at least 4 + 26i and the bottom at most 28 + 26i, for example 30 and 54 for the
        // second line.
        CHECK(b.left >= 4);
        CHECK(b.left <= 10);
        CHECK(b.top >= 4 + 26 * int(i));
        CHECK(b.bottom <= 8 + 26 * int(i) + 20);
        CHECK(b.right < 300);
        CHECK(b.confidence > 50);
        CHECK(b.confidence <= 100);
    }
    // Only the picture itself may remain in the private TMP folder, so recognition must leave no
    // files of its own behind.
    CHECK(FilesIn(temp.Path()) == std::vector<std::wstring>{L"known.bmp"});
}

TEST_CASE("a missing or wrong runtime, a missing or damaged model and an unreadable picture give no blocks") {
    PrivateTempFolder temp;
    std::wstring picture = temp.Path() + L"\\shot.bmp";
    REQUIRE(WriteTextPicture(picture, 120, 40, {{L"Tahoma", L"Hello"}}));
    std::wstring notBmp = temp.Path() + L"\\not.bmp";
    // A four-byte file without the BMP signature, for the unreadable-picture case.
    HANDLE f = CreateFileW(notBmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, "PNG?", 4, &written, nullptr);
    CloseHandle(f);

    enum Damage { kNone, kRemove, kReplace, kTruncate, kScramble };
    struct {
        const char* name;
        Damage damage;
        const wchar_t* part;
        const wchar_t* replacement;
        bool readablePicture;
        int expected;
    } cases[] = {
        {"all parts in place", kNone, nullptr, nullptr, true, 1},
        {"no runtime library", kRemove, L"onnxruntime.dll", nullptr, true, PubData::kTextsightNoEngine},
        {"a library without OrtGetApiBase", kReplace, L"onnxruntime.dll", L"textsight_no_api.dll", true,
         PubData::kTextsightNoEngine},
        {"an older runtime without the API version", kReplace, L"onnxruntime.dll", L"textsight_old_api.dll",
         true, PubData::kTextsightNoEngine},
        {"no detector model", kRemove, L"ch_PP-OCRv4_det_infer.onnx", nullptr, true,
         PubData::kTextsightNoEngine},
        {"no recogniser model", kRemove, L"ch_PP-OCRv4_rec_infer.onnx", nullptr, true,
         PubData::kTextsightNoEngine},
        {"a truncated detector model", kTruncate, L"ch_PP-OCRv4_det_infer.onnx", nullptr, true,
         PubData::kTextsightNoEngine},
        {"a truncated recogniser model", kTruncate, L"ch_PP-OCRv4_rec_infer.onnx", nullptr, true,
         PubData::kTextsightNoEngine},
        {"a corrupt recogniser model", kScramble, L"ch_PP-OCRv4_rec_infer.onnx", nullptr, true,
         PubData::kTextsightNoEngine},
        {"no key list", kRemove, L"ppocr_keys_v1.txt", nullptr, true, PubData::kTextsightNoEngine},
        {"a picture that is not a BMP", kNone, nullptr, nullptr, false, PubData::kTextsightNoPicture},
        {"a missing picture", kNone, nullptr, L"", false, PubData::kTextsightNoPicture},
    };
    int number = 0;
    for (auto& c : cases) {
        CAPTURE(c.name);
        // Each case gets a fresh numbered parts folder (parts1, parts2 and so on), so a damaged
        // part from one case cannot reach the next.
        PartsFolder parts(temp.Path(), L"parts" + std::to_wstring(++number));
        if (c.damage == kRemove) parts.Remove(c.part);
        if (c.damage == kReplace) parts.Replace(c.part, BesideTest(c.replacement));
        if (c.damage == kTruncate) parts.Damage(c.part, 0.5, false);
        if (c.damage == kScramble) parts.Damage(c.part, 0.5, true);
        // TEXTSIGHT_PARTS points the engine at this case's folder for the length of the iteration.
        ScopedVariable folder(L"TEXTSIGHT_PARTS", parts.Path());
        // A readable case uses the good picture. Otherwise a non-null replacement, including the
        // empty string of the missing-picture case, selects a file that was never created, and a
        // null replacement selects the four-byte file.
        std::wstring path = c.readablePicture ? picture
                            : c.replacement   ? temp.Path() + L"\\missing.bmp"
                                              : notBmp;
        std::vector<tagScShape> blocks;
        ULONGLONG start = GetTickCount64();
        CHECK(Recognise(path, blocks) == c.expected);
        // Every case, failing ones included, must finish within 30 seconds.
        CHECK(GetTickCount64() - start < 30000);
        // std::max clamps a negative expected code to zero, so a failing case must return no
        // blocks and the good case exactly one.
        CHECK(blocks.size() == static_cast<size_t>(std::max(c.expected, 0)));
        if (c.expected == 1) CHECK(std::string(blocks[0].text) == "Hello");
        // A failed load keeps nothing: the next job's parts are tried afresh.
        if (c.expected < 0) CHECK_FALSE(RuntimeLoadedFrom(parts.Path()));
    }
}

TEST_CASE("the models stay loaded between jobs and are released after the idle time") {
    // The idle time is set to 2 through TEXTSIGHT_IDLE. The checks below expect the release to
    // come at least one second after the last job and within twenty.
    ScopedVariable idle(L"TEXTSIGHT_IDLE", L"2");
    PrivateTempFolder temp;
    std::wstring picture = temp.Path() + L"\\shot.bmp";
    REQUIRE(WriteTextPicture(picture, 120, 40, {{L"Tahoma", L"Hello"}}));
    for (int job = 0; job < 2; ++job) {
        std::vector<tagScShape> blocks;
        CHECK(Recognise(picture, blocks) == 1);
        // With TEXTSIGHT_PARTS unset, the runtime must come from beside the test and still be
        // loaded after each job.
        CHECK(RuntimeLoadedFrom(TestFolder()));
    }
    ULONGLONG start = GetTickCount64();
    // Polls every 100 ms, for up to 20 seconds, until the runtime module is unloaded.
    while (RuntimeLoadedFrom(TestFolder()) && GetTickCount64() - start < 20000)
        Sleep(100);
    CHECK_FALSE(RuntimeLoadedFrom(TestFolder()));
    CHECK(GetTickCount64() - start >= 1000);
    std::vector<tagScShape> blocks;
    CHECK(Recognise(picture, blocks) == 1);
    // After the release, a new job must load the runtime again.
    CHECK(RuntimeLoadedFrom(TestFolder()));
}

TEST_CASE("jobs on several threads at once share the engine and read the same text") {
    PrivateTempFolder temp;
    std::wstring picture = temp.Path() + L"\\shot.bmp";
    REQUIRE(WriteTextPicture(picture, 200, 40, {{L"Tahoma", L"Copy to clipboard"}}));
    // Three threads start on the same picture. Each Job holds its own result, so every thread
    // writes to a separate record.
    Job jobs[3];
    HANDLE threads[3];
    for (int i = 0; i < 3; ++i) {
        jobs[i].path = picture;
        threads[i] = CreateThread(nullptr, 0, RunJob, &jobs[i], 0, nullptr);
        REQUIRE(threads[i]);
    }
    // Waits up to two minutes for all three threads; WAIT_OBJECT_0 means every one of them ended.
    CHECK(WaitForMultipleObjects(3, threads, TRUE, 120000) == WAIT_OBJECT_0);
    for (HANDLE t : threads)
        CloseHandle(t);
    for (const Job& job : jobs) {
        CHECK(job.result == 1);
        CHECK(job.text == "Copy to clipboard");
    }
}

TEST_CASE("records own their text through copies, assignments and moves") {
    tagScShape a(1, 2, 3, 4, "first", 90);
    tagScShape b(a);
    // Different pointers show the copy made its own buffer rather than sharing the source's.
    CHECK(b.text != a.text);
    CHECK(std::string(b.text) == "first");
    CHECK(b.right == 3);
    tagScShape c;
    CHECK(std::string(c.text).empty());
    c = a;
    // Changing a after the assignment leaves c's text as it was, showing the assignment copied it.
    a.SetText("changed");
    CHECK(std::string(c.text) == "first");
    CHECK(c.confidence == 90);
    tagScShape d(std::move(c));
    CHECK(std::string(d.text) == "first");
    // A moved-from record still has a non-null text pointer.
    CHECK(c.text != nullptr);
    // Copies of the vector, including those made as it grows on push_back, must each keep their
    // own text.
    std::vector<tagScShape> list(3, a);
    list.push_back(d);
    std::vector<tagScShape> copy = list;
    CHECK(std::string(copy[3].text) == "first");
    CHECK(std::string(copy[0].text) == "changed");
    // SetText(nullptr) leaves an empty string rather than a null pointer.
    a.SetText(nullptr);
    CHECK(std::string(a.text).empty());
}
