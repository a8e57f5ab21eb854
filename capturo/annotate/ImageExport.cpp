// Picture files, the recognition picture, the clipboard copy and the save dialog. Failures
// leave nothing behind and are not reported beyond the return value.
#include "capturo/annotate/ImageExport.h"

#include <commdlg.h>
#include <gdiplus.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "capturo/annotate/BitmapFile.h"

namespace {

// Compares the ending from the back, ignoring letter case, so "SHOT.PNG" ends with ".png"; a text
// shorter than the suffix never matches.
bool EndsWith(const std::wstring& text, const wchar_t* suffix) {
    const std::wstring s(suffix);
    if (text.size() < s.size()) return false;
    return std::equal(s.rbegin(), s.rend(), text.rbegin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

// The buffer holds the codec array and the strings it points to, so it must live until the search
// ends; the first codec whose MIME type matches exactly wins.
bool FindEncoder(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<uint8_t> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mimeType) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// Top-down 24-bit rows: the alpha byte of captured pixels is garbage, so the encoders get
// pixels without one.
struct tagPixels24 {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> bytes;
};

// A negative height asks for top-down rows, the order the Gdiplus::Bitmap built from them expects;
// the stride is padded to 4 bytes because GetDIBits writes its rows that way. True only when every
// row was copied.
bool ReadPixels24(HBITMAP bitmap, tagPixels24& out) {
    BITMAP desc{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof(desc), &desc) != sizeof(desc)) return false;
    out.width = desc.bmWidth;
    out.height = desc.bmHeight;
    out.stride = static_cast<int>(BmpRowSize(out.width, 24));
    out.bytes.assign(static_cast<size_t>(out.stride) * out.height, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -out.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    uilib::WindowDC screen(nullptr);
    return ::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(out.height), out.bytes.data(), &info,
                       DIB_RGB_COLORS) == out.height;
}

bool SaveWithEncoder(HBITMAP bitmap, const std::wstring& path, ImageFormat format) {
    CLSID clsid{};
    if (!FindEncoder(format == ImageFormat::Png ? L"image/png" : L"image/jpeg", clsid)) return false;
    tagPixels24 pixels;
    if (!ReadPixels24(bitmap, pixels)) return false;
    // This Gdiplus::Bitmap works on pixels.bytes in place, and that buffer stays alive until after
    // the save.
    Gdiplus::Bitmap image(pixels.width, pixels.height, pixels.stride, PixelFormat24bppRGB,
                          pixels.bytes.data());
    if (image.GetLastStatus() != Gdiplus::Ok) return false;
    ULONG quality = kJpegQuality; // GDI+ under Wine ignores it; Windows honours it
    Gdiplus::EncoderParameters params{};
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Value = &quality;
    // Only JPEG gets the quality parameter; PNG is saved with no encoder parameters.
    const Gdiplus::EncoderParameters* used = format == ImageFormat::Jpeg ? &params : nullptr;
    return image.Save(path.c_str(), &clsid, used) == Gdiplus::Ok;
}

} // namespace

ImageFormat ImageFormatForPath(const std::wstring& path) {
    // The endings are checked in this order; a name with no ending or any other ending, "shot.gif"
    // for one, gets the bitmap layout.
    if (EndsWith(path, L".png")) return ImageFormat::Png;
    if (EndsWith(path, L".jpg") || EndsWith(path, L".jpeg")) return ImageFormat::Jpeg;
    return ImageFormat::Bmp;
}

bool SaveImageFile(HBITMAP bitmap, const std::wstring& path) {
    const ImageFormat format = ImageFormatForPath(path);
    if (format == ImageFormat::Bmp) return SaveBitmapFile(bitmap, path.c_str());
    return SaveWithEncoder(bitmap, path, format);
}

// The fields are joined without separators or zero padding; 64 characters hold any such name.
std::wstring RecognitionImageName(const SYSTEMTIME& t) {
    wchar_t name[64];
    swprintf(name, 64, L"%d%d%d%d%d%d.bmp", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return name;
}

std::wstring WriteRecognitionImage(HBITMAP picture) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // The folder from GetTempPathW ends in a backslash, so the name is appended directly.
    const std::wstring path = std::wstring(folder) + RecognitionImageName(now);
    SaveBitmapFile(picture, path.c_str());
    return path;
}

namespace {

// "~<process id in hex>_<name>" in the folder of `path`: the ending, which chooses the format,
// stays the same.
std::wstring TemporaryNameBeside(const std::wstring& path) {
    // The name starts after the last backslash or slash; with neither, the whole path is the name.
    // For example, "pics\a.png" in process 0x1a4 becomes "pics\~1a4_a.png".
    const size_t slash = path.find_last_of(L"\\/");
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    wchar_t tag[32];
    swprintf(tag, 32, L"~%lx_", ::GetCurrentProcessId());
    return path.substr(0, nameStart) + tag + path.substr(nameStart);
}

} // namespace

bool WriteFileReplacing(const std::wstring& path, const std::function<bool(const std::wstring&)>& write) {
    const std::wstring temporary = TemporaryNameBeside(path);
    // The move runs only after a successful write and replaces any file at `path`; on any failure
    // the temporary file is deleted, whether or not the write created it.
    if (write(temporary) && ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

bool ExportSelection(const std::wstring& path, const ComposeFn& compose) {
    // The picture is composed before any file is touched, and it stays owned here until the write
    // through the lambda has finished.
    uilib::BitmapHandle picture = compose();
    if (!picture) return false;
    return WriteFileReplacing(
        path, [&](const std::wstring& temporary) { return SaveImageFile(picture.Get(), temporary); });
}

bool CopySelectionToClipboard(HWND owner, const ComposeFn& compose) {
    if (!::OpenClipboard(owner)) return false;
    bool copied = false;
    // Emptying the clipboard makes `owner` its owner; composing waits until then, so a clipboard
    // that cannot be emptied costs no composition.
    if (::EmptyClipboard()) {
        uilib::BitmapHandle picture = compose();
        // From a successful hand-over on, the clipboard owns the bitmap.
        if (picture && ::SetClipboardData(CF_BITMAP, picture.Get())) {
            // Release keeps the handle from deleting the bitmap the clipboard now owns; after a
            // failed hand-over the bitmap is still deleted here.
            picture.Release();
            copied = true;
        }
    }
    ::CloseClipboard();
    return copied;
}

std::optional<std::wstring> AskSavePath(HWND owner) {
    // Pairs of display name and pattern, ending in an empty pair.
    static const wchar_t kFilter[] =
        L"PNG 文件(*.png)\0*.png\0JPG 文件(*.jpg)\0*.jpg\0BMP 文件(*.bmp)\0*.bmp\0\0";
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    // Index 1 is the first pair, PNG; the default extension is added when the typed name has none.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = L"保存到";
    ofn.lpstrDefExt = L"png";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!::GetSaveFileNameW(&ofn)) return std::nullopt;
    return std::wstring(file);
}

bool SaveSelectionAs(HWND owner, const ComposeFn& compose) {
    const std::optional<std::wstring> path = AskSavePath(owner);
    if (!path) return false;
    uilib::BitmapHandle picture = compose();
    // Once a path is chosen the result is true, even when composing or writing fails.
    if (picture)
        WriteFileReplacing(
            *path, [&](const std::wstring& temporary) { return SaveImageFile(picture.Get(), temporary); });
    return true;
}
