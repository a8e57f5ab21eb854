// The notification-area icon over Shell_NotifyIconW, and the test hook's log of its calls.
#include "capturo/app/TrayIcon.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

constexpr UINT kIconId = 1;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The conversion takes two passes: the first sizes the output, the second fills it. A size of zero
// or less yields an empty string.
std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                            nullptr, nullptr);
    return out;
}

std::wstring DescribeCall(const wchar_t* operation, const NOTIFYICONDATAW& data, bool ok) {
    std::wstring line = std::wstring(operation) + L" result=" + (ok ? L"1" : L"0");
    // Only fields whose flags are set are appended, matching what the shell was actually given.
    if (data.uFlags & NIF_TIP) line += std::wstring(L" tip=") + data.szTip;
    if (data.uFlags & NIF_ICON) line += data.hIcon ? L" icon=1" : L" icon=0";
    if (data.uFlags & NIF_INFO) line += std::wstring(L" title=") + data.szInfoTitle + L" info=" + data.szInfo;
    return line;
}

// The text is cut to N - 1 characters and always ends in a terminator. For example, a 128-element
// szTip holds at most 127 characters.
template <size_t N> void CopyText(wchar_t (&target)[N], const std::wstring& text) {
    std::wcsncpy(target, text.c_str(), N - 1);
    target[N - 1] = L'\0';
}

} // namespace

// Opened for each line, so a test reads every call as soon as it is made.
void LogTrayHook(const std::wstring& line) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"CAPTURO_TRAY_LOG", path, MAX_PATH);
    // A length of 0 means the variable is unset or empty. A length of MAX_PATH or more is the size
    // the value would need, so the path did not fit and nothing is written.
    if (length == 0 || length >= MAX_PATH) return;
    // Binary append mode writes the UTF-8 bytes and "\n" without newline translation.
    const std::unique_ptr<FILE, FileCloser> file(_wfopen(path, L"ab"));
    if (!file) return;
    const std::string text = Utf8(line + L"\n");
    std::fwrite(text.data(), 1, text.size(), file.get());
}

// Every call names the icon by its owner window plus id 1.
NOTIFYICONDATAW CTrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = flags;
    return data;
}

bool CTrayIcon::Notify(DWORD message, NOTIFYICONDATAW& data) const {
    const bool ok = Shell_NotifyIconW(message, &data) != FALSE;
    // Any message other than add or delete is logged as "modify".
    const wchar_t* name = message == NIM_ADD ? L"add" : message == NIM_DELETE ? L"delete" : L"modify";
    LogTrayHook(DescribeCall(name, data, ok));
    return ok;
}

bool CTrayIcon::Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip) {
    // Removing first keeps a second Add from leaving a duplicate icon behind.
    Remove();
    owner_ = owner;
    callbackMessage_ = callbackMessage;
    icon_ = icon;
    tip_ = tip;
    return AddToShell();
}

bool CTrayIcon::AddToShell() {
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    CopyText(data.szTip, tip_);
    // added_ records whether the shell took the icon. owner_ stays set either way, so
    // OnTaskbarCreated can try again.
    added_ = Notify(NIM_ADD, data);
    return added_;
}

void CTrayIcon::Remove() {
    // NIM_DELETE is sent only for an icon the shell accepted.
    if (added_) {
        NOTIFYICONDATAW data = Data(0);
        Notify(NIM_DELETE, data);
    }
    added_ = false;
    owner_ = nullptr;
}

bool CTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    if (!added_) return false;
    NOTIFYICONDATAW data = Data(NIF_INFO);
    CopyText(data.szInfoTitle, title);
    CopyText(data.szInfo, text);
    data.dwInfoFlags = NIIF_WARNING;
    return Notify(NIM_MODIFY, data);
}

bool CTrayIcon::OnTaskbarCreated(UINT message) {
    // RegisterWindowMessageW returns 0 on failure, and then no message matches.
    if (taskbarCreated_ == 0 || message != taskbarCreated_) return false;
    // An icon the old taskbar refused is tried again too, as long as it is wanted.
    if (owner_) AddToShell();
    return true;
}
