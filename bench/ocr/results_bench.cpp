// Times the result window's hand-over of a job's results: rows built and laid out for 2,000
// blocks (target: within 2 s), and for one block of 100,000 characters. Prints one line a case.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "capturo/ocr/OcrMessages.h"
#include "capturo/ocr/OcrWriting.h"
#include "uilib/shadow/WndShadow.h"

namespace {

std::string Ansi(const std::wstring& w) {
    const int n =
        WideCharToMultiByte(CP_THREAD_ACP, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(CP_THREAD_ACP, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::vector<tagScShape> ManyBlocks(int count) {
    std::vector<tagScShape> blocks;
    for (int i = 0; i < count; ++i) {
        const std::string text = Ansi(L"第" + std::to_wstring(i + 1) + L"块 recognised text of a block");
        const int x = (i % 20) * 20, y = (i / 20) * 3;
        blocks.emplace_back(x, y, x + 18, y + 3, text.c_str(), 90);
    }
    return blocks;
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// Lets the window paint what the last hand-over changed, as the message loop would between jobs.
void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// What a job's ShowResults and its last step do, on the window hidden as every job finds it:
// prints the rows' build and the rows layout, and returns the milliseconds of the whole.
long long HandOver(COcrWriting& window, const std::vector<tagScShape>& blocks) {
    PumpMessages();
    window.HideForNextSession(); // as the end of the last session left it
    PumpMessages();
    const auto start = std::chrono::steady_clock::now();
    window.PlacePictureView(600, 428, L"");
    window.SetNaturalPictureRect(RECT{0, 0, 400, 300});
    MoveWindow(window.Hwnd(), 100, 100, 600, 428, TRUE);
    window.SetBlocks(blocks);
    const auto build = std::chrono::steady_clock::now();
    window.BuildResultRows(blocks);
    const long long buildMs = MillisecondsSince(build);
    window.ShowListAndPicture();
    window.SetResultsShown(true);
    ShowWindow(window.Hwnd(), SW_SHOWNORMAL);
    const auto layout = std::chrono::steady_clock::now();
    SendMessageW(window.Hwnd(), kMsgRowsLayout, 0, 0);
    std::printf("  rows built in %lld ms, laid out in %lld ms\n", buildMs, MillisecondsSince(layout));
    return MillisecondsSince(start);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    CWndShadow::Initialize(instance);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    CPaintManagerUI::SetInstance(instance);
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
    CoInitialize(nullptr);

    HWND capture = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    auto* window = new COcrWriting(capture, tagResultWindowHost{});
    if (!window->Create(nullptr, L"", 0x10CF0000, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT)) {
        std::printf("results_bench: the result window could not be made\n");
        return 1;
    }
    window->ShowWindow(false, true);

    const std::vector<tagScShape> many = ManyBlocks(2000);
    for (int run = 1; run <= 3; ++run)
        std::printf("rows for 2000 blocks, run %d: %lld ms (target 2000)\n", run, HandOver(*window, many));
    std::vector<tagScShape> one;
    one.emplace_back(10, 10, 200, 40, Ansi(std::wstring(100000, L'\u957f')).c_str(), 90);
    std::printf("one block of 100000 characters: %lld ms\n", HandOver(*window, one));
    std::fflush(stdout);

    window->Destroy();
    DestroyWindow(capture);
    CoUninitialize();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
