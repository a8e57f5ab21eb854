// Reading a BMP file: the one part of the picture code that needs the system.
#include "Picture.h"

#include "KernelHandle.h"

namespace textsight {

bool ReadBmpFile(const std::wstring& path, Picture& out) {
    KernelHandle file =
        OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 54 || size.QuadPart >= (1LL << 31)) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size())
        return false;
    return DecodeBmp(bytes.data(), bytes.size(), out);
}

} // namespace textsight
