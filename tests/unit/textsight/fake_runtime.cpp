// Stand-ins for the runtime library: one without OrtGetApiBase, and one like the older runtime that
// Windows carries in System32, whose GetApi offers no table of the version asked for.
#include <cstdint>

#ifdef OLD_RUNTIME
namespace {

const void* __stdcall GetApi(uint32_t) {
    return nullptr;
}
const char* __stdcall GetVersionString() {
    return "1.0.0";
}

struct ApiBase {
    const void*(__stdcall* getApi)(uint32_t);
    const char*(__stdcall* getVersionString)();
} const kBase = {GetApi, GetVersionString};

} // namespace

extern "C" __declspec(dllexport) const ApiBase* __stdcall OrtGetApiBase() {
    return &kBase;
}
#else
extern "C" __declspec(dllexport) int NothingHere() {
    return 0;
}
#endif
