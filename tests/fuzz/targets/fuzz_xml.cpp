// The skin XML parser on arbitrary bytes, and a walk over whatever tree it accepts.
#include <cstdint>

#include "tests/fuzz/host/WideInput.h"
#include "uilib/xml/XmlDocument.h"

namespace {

size_t Walk(const CXmlNode& node, int depth) {
    FUZZ_CHECK(depth <= kXmlMaxDepth);
    FUZZ_CHECK(!node.name.empty());
    size_t count = 1;
    for (const auto& attribute : node.attributes)
        FUZZ_CHECK(node.Attribute(attribute.first) != nullptr);
    for (const CXmlNode& child : node.children)
        count += Walk(child, depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXmlNode root;
    std::wstring error;
    if (ParseXml(data, size, root, &error)) {
        Walk(root, 1);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
