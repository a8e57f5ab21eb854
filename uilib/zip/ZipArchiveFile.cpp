// Opening an archive from a file: the one part of the zip reader that needs the system.
#include "uilib/zip/ZipArchive.h"

#include "uilib/core/Handles.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {
// Archives bigger than this are not skins; reading them whole would only waste memory.
constexpr ULONGLONG kMaxFileSize = 1024ull * 1024 * 1024;
} // namespace

bool CZipArchive::OpenFile(const std::wstring& path) {
    Clear();
    uilib::KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size)) return false;
    if (size.QuadPart <= 0 || static_cast<ULONGLONG>(size.QuadPart) > kMaxFileSize) return false;
    std::vector<unsigned char> data(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < data.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.Get(), data.data() + done, chunk, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return OpenMemory(data.data(), data.size());
}
