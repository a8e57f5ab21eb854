// results_probe: the result window fed like a recognition job feeds it, for the end-to-end tests
// and the rows benchmark. Usage:
//   results_probe --blocks FILE --picture WxH [--log FILE] [--engine-result N]
// FILE holds one block a line, UTF-8: "left top right bottom text" ("\r" and "\n" in the text
// stand for CR and LF). The picture is drawn here: grey boxes on white, framed like the job's.
// N is what the engine returned (default: the number of blocks). The log gets "built <ms>" once
// the rows are laid out, "empty line <text>" (UTF-8) with the line shown where the rows would be,
// and "command 211" when the window ends the session; the probe then quits like a one-shot capture.
#include <windows.h>
#include <gdiplus.h>

#include <chrono>
#include <cwchar>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/OcrWriting.h"
#include "uilib/shadow/WndShadow.h"

namespace {

// Set by --log; left empty, it turns every Log call into nothing.
std::wstring logPath;

// Opens, appends and closes for each line, so each line is on disk as soon as Log returns. Binary
// mode keeps "\n" untranslated.
void Log(const std::string& line) {
    if (logPath.empty()) return;
    FILE* f = _wfopen(logPath.c_str(), L"ab");
    if (!f) return;
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
}

// Converts with an explicit length, so no terminator is counted. A result of 0 from the conversion
// gives an empty string.
std::wstring FromUtf8(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// tagScShape takes narrow text, so each block's text is converted to the thread's ANSI code page,
// where characters the page lacks are replaced by the conversion.
std::string ToAnsi(const std::wstring& w) {
    const int n =
        WideCharToMultiByte(CP_THREAD_ACP, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_THREAD_ACP, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Only a backslash before 'r' or 'n' is turned into CR or LF. Other backslashes, a trailing one
// included, stay as they are, so "a\rb" becomes a, CR, b.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'r' || s[i + 1] == 'n')) {
            out.push_back(s[i + 1] == 'r' ? '\r' : '\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::vector<tagScShape> ReadBlocks(const std::wstring& path) {
    std::vector<tagScShape> blocks;
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Strips the CR of a CRLF line, so files written either way read alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        int l, t, r, b;
        // A line whose first four fields are not integers is skipped. A missing file gives no
        // blocks.
        if (!(fields >> l >> t >> r >> b)) continue;
        std::string text;
        std::getline(fields, text);
        // Drops only the one separating space; the rest of the text is kept as written.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        const std::string ansi = ToAnsi(FromUtf8(Unescape(text)));
        // Every block gets confidence 90.
        blocks.emplace_back(l, t, r, b, ansi.c_str(), 90);
    }
    return blocks;
}

// Fills the picture white and each block grey, inset 3 pixels a side. When framed, each block also
// gets a 1-pixel outline in the pen's colour; the null brush keeps the grey, and +1 covers
// Rectangle's excluded right and bottom edges. The caller owns the bitmap.
HBITMAP MakePicture(int width, int height, const std::vector<tagScShape>& blocks, bool framed) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    FillRect(dc, &all, white);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 127, 125));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const tagScShape& b : blocks) {
        RECT r{b.left + 3, b.top + 3, b.right - 3, b.bottom - 3};
        FillRect(dc, &r, grey);
        if (framed) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, b.left, b.top, b.right + 1, b.bottom + 1);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(white);
    DeleteObject(grey);
    // Deselects the bitmap before the DC is deleted, so it can be selected elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Command 211 is logged and ends the message loop, so the probe quits when the result window ends
// the session.
LRESULT CALLBACK CaptureStandIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == 211) {
        Log("command 211");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring blocksPath;
    int width = 400, height = 300;
    int engineResult = -100; // not given
    // Reads key and value pairs. Unknown keys are skipped, and a last key without a value is
    // ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring key = argv[i];
        if (key == L"--blocks")
            blocksPath = argv[i + 1];
        else if (key == L"--log")
            logPath = argv[i + 1];
        else if (key == L"--picture")
            swscanf(argv[i + 1], L"%dx%d", &width, &height);
        else if (key == L"--engine-result")
            engineResult = int(std::wcstol(argv[i + 1], nullptr, 10));
    }
    // The parsed values were copied into wstrings, so the argument block can be freed here.
    LocalFree(argv);

    CWndShadow::Initialize(instance);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    CPaintManagerUI::SetInstance(instance);
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
    CoInitialize(nullptr);

    WNDCLASSW wc{};
    wc.lpfnWndProc = CaptureStandIn;
    wc.hInstance = instance;
    wc.lpszClassName = L"ResultsProbeCapture";
    RegisterClassW(&wc);
    // A hidden 1 by 1 popup given to COcrWriting. WM_COMMAND 211 arriving here is what the log
    // reports as the end of the session.
    HWND capture = CreateWindowW(L"ResultsProbeCapture", L"probe capture", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, instance, nullptr);

    const std::vector<tagScShape> blocks = ReadBlocks(blocksPath);
    TImageInfo framed{};
    // The framed picture is the one findPicture returns for "OcrPicName0", and every other name
    // gets null. composeSelection instead makes a fresh unframed bitmap on each call, held by a
    // BitmapHandle.
    framed.hBitmap = MakePicture(width, height, blocks, true);
    framed.nX = width;
    framed.nY = height;
    tagResultWindowHost host;
    host.composeSelection = [&] { return uilib::BitmapHandle(MakePicture(width, height, blocks, false)); };
    host.findPicture = [&](const wchar_t* name) {
        return std::wstring(name) == L"OcrPicName0" ? &framed : nullptr;
    };
    auto* window = new COcrWriting(capture, std::move(host));
    if (!window->Create(nullptr, L"", 0x10CF0000, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT)) {
        // Exits with 1, so a test sees that no window was made.
        Log("no window");
        return 1;
    }
    window->CenterWindow();
    window->ShowWindow(false, true);

    // What the job's ShowResults and its last step do.
    const auto start = std::chrono::steady_clock::now();
    const int cxF = GetSystemMetrics(SM_CXFULLSCREEN), cyF = GetSystemMetrics(SM_CYFULLSCREEN);
    // The picture plus 200 by 30, the margins the fit cases in result_layout_test leave around the
    // free area, capped 80 pixels inside the full-screen area.
    const int ww = std::min(width + 200, cxF - 80), wh = std::min(height + 30, cyF - 80);
    window->PlacePictureView(ww, wh, L"OcrPicName0");
    window->SetNaturalPictureRect(RECT{0, 0, width, height});
    // Centres the window in the full-screen area.
    MoveWindow(window->Hwnd(), (cxF - ww) / 2, (cyF - wh) / 2, ww, wh, TRUE);
    window->SetEngineResult(engineResult == -100 ? int(blocks.size()) : engineResult);
    window->SetBlocks(blocks);
    window->BuildResultRows(blocks);
    // Taken right after BuildResultRows, so "rows" times only the building, while "built" also
    // covers layout and showing.
    const auto rowsBuilt = std::chrono::steady_clock::now();
    window->ShowListAndPicture();
    window->SetResultsShown(true);
    ShowWindow(window->Hwnd(), SW_SHOWNORMAL);
    // SendMessageW returns only after the layout message is handled, so the time taken below
    // includes layout.
    SendMessageW(window->Hwnd(), kMsgRowsLayout, 0, 0);
    SetWindowPos(window->Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const auto buildMs = std::chrono::duration_cast<std::chrono::milliseconds>(rowsBuilt - start);
    Log("rows " + std::to_string(buildMs.count()));
    const std::wstring emptyLine = window->EmptyLineText();
    // The length from -1 includes the terminator, and c_str() cuts the string at it before
    // logging.
    std::string emptyLineUtf8(
        size_t(WideCharToMultiByte(CP_UTF8, 0, emptyLine.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, emptyLine.c_str(), -1, emptyLineUtf8.data(), int(emptyLineUtf8.size()),
                        nullptr, nullptr);
    Log("empty line " + std::string(emptyLineUtf8.c_str()));
    // Logs the total time, the row count and the rows' height.
    Log("built " + std::to_string(ms.count()) + " rows " + std::to_string(window->RowList()->GetCount()) +
        " height " + std::to_string(window->RowsHeight()));

    // Runs until CaptureStandIn posts the quit message.
    CPaintManagerUI::MessageLoop();
    window->Destroy();
    DestroyWindow(capture);
    // The framed bitmap is deleted only after the window it was handed to is destroyed.
    DeleteObject(framed.hBitmap);
    CoUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return 0;
}
