// The owner of the library's kernel handles (files, threads), so that no early return or exception
// leaves one open.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace textsight {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Null when the file cannot be opened.
inline KernelHandle OpenFileHandle(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    HANDLE file = ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

} // namespace textsight
