// A window with known text for the end-to-end tests of recognition: a white WS_POPUP at a given
// place showing each further argument as one line of black 28-pixel Tahoma. Runs until closed.
// Usage: ocr_text_target.exe X Y W H LINE...
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> lines;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HFONT font =
            CreateFontW(-28, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < lines.size(); ++i)
            TextOutW(dc, 20, 20 + static_cast<int>(i) * 50, lines[i].c_str(),
                     static_cast<int>(lines[i].size()));
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    for (int i = 5; i < argc; ++i)
        lines.push_back(argv[i]);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"OcrTextTarget";
    RegisterClassW(&wc);
    HWND w =
        CreateWindowExW(0, L"OcrTextTarget", L"ocr text target", WS_POPUP | WS_VISIBLE, _wtoi(argv[1]),
                        _wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), nullptr, nullptr, instance, nullptr);
    if (!w) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
