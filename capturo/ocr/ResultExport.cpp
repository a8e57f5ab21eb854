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
    ~ItemList() {
        if (p) ILFree(p);
    }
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

// Puts `bytes` on the open clipboard as `format`; false when it could not.
bool SetClipboardBytes(UINT format, const void* bytes, size_t size) {
    uilib::GlobalMemory block(GMEM_MOVEABLE, size);
    if (!block) return false;
    {
        uilib::ScopedGlobalLock lock(block.Get());
        if (!lock.Get()) return false;
        std::memcpy(lock.Get(), bytes, size);
    }
    if (!SetClipboardData(format, block.Get())) return false;
    block.Release(); // the clipboard owns it now
    return true;
}

bool SameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// The result folder for this save: the window's own when it is the same name from the same
// second, otherwise a new one (the name, or the name with a suffix). Empty when none can be made.
std::wstring MakeResultFolder(const std::wstring& pickedFolder, const SYSTEMTIME& time,
                              const tagOwnResultFolder& own) {
    std::wstring parent = pickedFolder;
    // A drive root ("C:\") already ends with its separator.
    if (!parent.empty() && parent.back() != L'\\') parent += L'\\';
    const std::wstring base = parent + ResultFolderName(time);
    // The window's own folder from this second is this name, or this name with a suffix.
    if (SameSecond(own.time, time) && own.path.rfind(base, 0) == 0 && PathIsDirectoryW(own.path.c_str()))
        return own.path;
    for (int n = 1; n < 10000; ++n) {
        const std::wstring candidate = ResultFolderCandidate(base, n);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

bool WriteBytesFile(const std::wstring& path, const std::string& bytes) {
    return WriteFileReplacing(path, [&](const std::wstring& temporary) {
        uilib::KernelHandle file(CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file && WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get());
    });
}

} // namespace

const char kClipboardOpenFailed[] = u8"打开或清空剪切板出错！\n";
const char kClipboardMemoryFailed[] = u8"分配全局内存出错！\n";

bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        std::fputs(kClipboardOpenFailed, stdout);
        return false;
    }
    if (!EmptyClipboard()) {
        std::fputs(kClipboardOpenFailed, stdout);
        CloseClipboard();
        return false;
    }
    // Sized from the converted bytes: a code page may need more than two bytes a character.
    const std::optional<std::string> bytes = ClipboardTextBytes(text, CP_THREAD_ACP);
    const bool copied = bytes && SetClipboardBytes(CF_TEXT, bytes->data(), bytes->size());
    if (!bytes) std::fputs(kClipboardMemoryFailed, stdout);
    // The text as it is, for the characters the ANSI code page lacks.
    if (copied) SetClipboardBytes(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    CloseClipboard();
    return copied;
}

bool WriteResultFolder(const std::wstring& pickedFolder, const SYSTEMTIME& time,
                       const tagResultContent& content, tagOwnResultFolder& own) {
    const std::wstring folder = MakeResultFolder(pickedFolder, time, own);
    if (folder.empty()) return false;
    own.path = folder;
    own.time = time;
    const std::optional<std::string> text = ToCodePage(content.text, CP_ACP);
    if (!text) {
        WriteBytesFile(folder + L"\\result.txt", std::string());
        return false;
    }
    if (!WriteBytesFile(folder + L"\\result.txt", *text)) return false;
    const std::optional<std::string> json = ResultJson(content.blocks);
    if (!json || !WriteBytesFile(folder + L"\\result.json", *json)) return false;
    return ExportSelection(folder + L"\\pic.jpg", content.compose);
}

void SaveResults(HWND owner, const tagResultContent& content, tagOwnResultFolder& own) {
    std::wstring picked;
    if (!PickFolder(owner, picked)) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WriteResultFolder(picked, now, content, own);
}
