// The clipboard copy and the result folder (see the header).
#include "capturo/ocr/ResultExport.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "capturo/ocr/ResultText.h"
#include "uilib/core/Handles.h"

namespace {

// What the program writes to its (unseen) standard output when the clipboard fails.
const char kOpenFailed[] = u8"打开或清空剪切板出错！\n";
const char kAllocFailed[] = u8"分配全局内存出错！\n";

// The folder the picker opens on; empty until the first pick, then the last one.
std::wstring& LastPickedFolder() {
    static std::wstring folder;
    return folder;
}

// An owned item list.
struct ItemList {
    PIDLIST_ABSOLUTE p = nullptr;
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList() { if (p) ILFree(p); }
};

// Wine ignores a path typed into the picker's edit box, so the start folder is preselected.
int CALLBACK PickerCallback(HWND picker, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) ::SendMessageW(picker, BFFM_SETSELECTIONW, FALSE, data);
    return 0;
}

bool PickFolder(HWND owner, std::wstring& folder) {
    // Under Wine the picker cannot find the desktop folder in its tree (by path or item list) and
    // selects its first item, the Unix root, instead; Windows selects the desktop.
    ItemList start;
    if (LastPickedFolder().empty())
        SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &start.p);
    else
        start.p = ILCreateFromPathW(LastPickedFolder().c_str());
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = L"请选择文件夹";
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = PickerCallback;
    info.lParam = LPARAM(start.p);
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return false;
    wchar_t path[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(list, path) && path[0];
    CoTaskMemFree(list);
    if (!ok) return false;
    folder = path;
    LastPickedFolder() = folder;
    return true;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

void CopyTextToClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) {
        std::fputs(kOpenFailed, stdout);
        return;
    }
    if (!EmptyClipboard()) {
        std::fputs(kOpenFailed, stdout);
        CloseClipboard();
        return;
    }
    // Sized from the converted bytes: a code page may need more than two bytes a character.
    const std::string bytes = ClipboardTextBytes(text, CP_THREAD_ACP);
    uilib::GlobalMemory block(GMEM_MOVEABLE, bytes.size());
    if (!block) {
        std::fputs(kAllocFailed, stdout);
        CloseClipboard();
        return;
    }
    {
        uilib::ScopedGlobalLock lock(block.Get());
        if (lock.Get()) std::memcpy(lock.Get(), bytes.data(), bytes.size());
    }
    if (SetClipboardData(CF_TEXT, block.Get())) block.Release();  // the clipboard owns it now
    CloseClipboard();
}

bool WriteResultFolder(const std::wstring& pickedFolder, const SYSTEMTIME& time, const std::wstring& text,
                       const ComposeFn& compose) {
    std::wstring folder = pickedFolder;
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    folder += ResultFolderName(time);
    if (!PathIsDirectoryW(folder.c_str()) && !CreateDirectoryW(folder.c_str(), nullptr)) return false;
    {
        uilib::KernelHandle file(CreateFileW((folder + L"\\result.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        WriteAll(file.Get(), ToCodePage(text, CP_ACP));
        FlushFileBuffers(file.Get());
    }
    ExportSelection(folder + L"\\pic.jpg", compose);
    return true;
}

void SaveResults(HWND owner, const std::wstring& text, const ComposeFn& compose) {
    std::wstring picked;
    if (!PickFolder(owner, picked)) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WriteResultFolder(picked, now, text, compose);
}
