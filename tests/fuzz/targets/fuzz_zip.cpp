// The skin archive reader on arbitrary bytes: open, list, read every member.
#include <cstdint>
#include <vector>

#include "tests/fuzz/host/WideInput.h"
#include "uilib/zip/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CZipArchive zip;
    if (!zip.OpenMemory(data, size)) return 0;
    std::vector<unsigned char> member;
    for (const std::wstring& name : zip.Names()) {
        FUZZ_CHECK(zip.Contains(name));
        if (zip.Read(name, member))
            FUZZ_CHECK(member.size() <= CZipArchive::kMaxMemberSize);
        else
            FUZZ_CHECK(member.empty());
    }
    zip.Read(L"skin.xml", member);
    return 0;
}
