// The owner of the library's kernel handles (files, threads), so that no early return or exception
// leaves one open.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace textsight {

struct FileCloser {
    void operator()(HANDLE file) const { ::CloseHandle(file); }
};
using FileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FileCloser>;

// Null when the file cannot be opened.
inline FileHandle OpenFileHandle(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    HANDLE file = ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

} // namespace textsight
