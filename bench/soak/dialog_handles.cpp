// The kernel handles a process keeps after the system's save dialog and after GDI+ writes a PNG,
// per call, apart from Capturo: the soak benchmark sees the resident program's handles grow by
// one per save, and this tells whether the system's dialog does that by itself.
#include <windows.h>

#include <commdlg.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/procstats/HandleTable.h"

namespace {

// GetProcessHandleCount where it works; the system's handle table where it reports 0 (Wine).
long HandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count) return static_cast<long>(count);
    return procstats::CountHandlesInSystemTable(GetCurrentProcessId());
}

// Cancels the dialog as soon as it is shown.
UINT_PTR CALLBACK CancelAtOnce(HWND child, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) PostMessageW(GetParent(child), WM_COMMAND, IDCANCEL, 0);
    return 0;
}

void SaveDialog() {
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_ENABLEHOOK | OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    ofn.lpfnHook = CancelAtOnce;
    GetSaveFileNameW(&ofn);
}

bool PngEncoder(CLSID& id) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            id = codecs[i].Clsid;
            return true;
        }
    return false;
}

void SavePng(const CLSID& png, const wchar_t* path) {
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat24bppRGB);
    bitmap.Save(path, &png, nullptr);
}

// Runs `step` once to warm up, then `calls` times, and prints the handles kept per call.
template <typename Step> void Measure(const char* what, int calls, Step step) {
    step();
    const long before = HandleCount();
    for (int i = 0; i < calls; ++i)
        step();
    const long after = HandleCount();
    std::printf("%-24s %3d calls: handles %ld -> %ld, %.2f kept per call\n", what, calls, before, after,
                double(after - before) / calls);
}

} // namespace

int wmain() {
    if (FAILED(CoInitialize(nullptr))) return 1;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        const std::wstring path = std::wstring(folder) + L"dialog_handles.png";
        CLSID png{};
        Measure("save dialog (cancelled)", 20, SaveDialog);
        if (PngEncoder(png)) Measure("GDI+ PNG save", 20, [&] { SavePng(png, path.c_str()); });
        DeleteFileW(path.c_str());
    }
    Gdiplus::GdiplusShutdown(token);
    CoUninitialize();
    std::fflush(stdout);
    return 0;
}
