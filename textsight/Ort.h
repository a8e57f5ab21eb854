// The few entries of ONNX Runtime's C API that textsight calls, declared by their place in the
// runtime's function table. The table only grows at its end, so a place is the same in every version.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textsight::ort {

// The runtime's objects, never looked into.
struct Status;
struct Env;
struct Session;
struct SessionOptions;
struct RunOptions;
struct Value;
struct MemoryInfo;
struct TensorInfo;
struct Allocator;

// Every entry of the table, and OrtGetApiBase itself, uses the standard calling convention
// (the only one on x64; on x86 it differs from the compiler's default).
#define TEXTSIGHT_ORT_CALL __stdcall

// Laid out as the first two entries of the runtime's base structure; GetApi takes the version of
// the table wanted and gives the table that CApi wraps.
struct ApiBase {
    const void*(TEXTSIGHT_ORT_CALL* GetApi)(uint32_t version);
    const char*(TEXTSIGHT_ORT_CALL* GetVersionString)();
};
using GetApiBaseFn = const ApiBase*(TEXTSIGHT_ORT_CALL*)();

// All entries below exist since this version of the table.
constexpr uint32_t kApiVersion = 5;

// These mirror values of the runtime's enumerations: the warning log level, all graph
// optimisations, the arena allocator, default memory and float tensor elements.
constexpr int kLogWarning = 2;
constexpr int kGraphOptimiseAll = 99;
constexpr int kArenaAllocator = 1;
constexpr int kDefaultMemory = 0;
constexpr int kElementFloat = 1;

// A typed view of the function table; `table` comes from ApiBase::GetApi.
class CApi {
    // Not owned: the table belongs to the runtime and must outlive this object.
    void* const* table_;

    // `Signature` is written without the calling convention, which is added here.
    template <typename Signature> struct WithConvention;
    // Only plain function-pointer signatures match; any other Signature has no definition and
    // fails to compile.
    template <typename R, typename... A> struct WithConvention<R (*)(A...)> {
        using Type = R(TEXTSIGHT_ORT_CALL*)(A...);
    };

    // Casts the table slot at `index` to Signature, with the calling convention added, and calls
    // it. Nothing checks that the slot holds a function of that type, so index and signature must
    // agree with the runtime's table.
    template <typename Signature, typename... A> auto Call(int index, A... args) const {
        auto fn = reinterpret_cast<typename WithConvention<Signature>::Type>(table_[index]);
        return fn(args...);
    }

  public:
    explicit CApi(const void* table) : table_(static_cast<void* const*>(table)) {}

    // Each wrapper names its slot in the table, so GetErrorCode is slot 1 and GetErrorMessage slot
    // 2. For every entry that returns Status*, null means success; a non-null status carries the
    // error and is released with ReleaseStatus.
    int GetErrorCode(const Status* s) const { return Call<int (*)(const Status*)>(1, s); }
    const char* GetErrorMessage(const Status* s) const { return Call<const char* (*)(const Status*)>(2, s); }
    Status* CreateEnv(int level, const char* id, Env** out) const {
        return Call<Status* (*)(int, const char*, Env**)>(3, level, id, out);
    }
    Status* DisableTelemetryEvents(const Env* env) const { return Call<Status* (*)(const Env*)>(6, env); }
    // Takes the model path as a wide string, the runtime's path type on Windows.
    Status* CreateSession(const Env* env, const wchar_t* model, const SessionOptions* options,
                          Session** out) const {
        return Call<Status* (*)(const Env*, const wchar_t*, const SessionOptions*, Session**)>(7, env, model,
                                                                                               options, out);
    }
    // inputNames and inputs are parallel arrays of inputCount entries; outputs has outputCount
    // slots that the runtime fills, and each filled value is released with ReleaseValue.
    Status* Run(Session* session, const RunOptions* options, const char* const* inputNames,
                const Value* const* inputs, size_t inputCount, const char* const* outputNames,
                size_t outputCount, Value** outputs) const {
        return Call<Status* (*)(Session*, const RunOptions*, const char* const*, const Value* const*, size_t,
                                const char* const*, size_t, Value**)>(
            9, session, options, inputNames, inputs, inputCount, outputNames, outputCount, outputs);
    }
    Status* CreateSessionOptions(SessionOptions** out) const {
        return Call<Status* (*)(SessionOptions**)>(10, out);
    }
    Status* DisableCpuMemArena(SessionOptions* o) const { return Call<Status* (*)(SessionOptions*)>(19, o); }
    Status* SetGraphOptimizationLevel(SessionOptions* o, int level) const {
        return Call<Status* (*)(SessionOptions*, int)>(23, o, level);
    }
    Status* SetIntraOpNumThreads(SessionOptions* o, int n) const {
        return Call<Status* (*)(SessionOptions*, int)>(24, o, n);
    }
    Status* SetInterOpNumThreads(SessionOptions* o, int n) const {
        return Call<Status* (*)(SessionOptions*, int)>(25, o, n);
    }
    Status* SessionGetInputCount(const Session* s, size_t* out) const {
        return Call<Status* (*)(const Session*, size_t*)>(30, s, out);
    }
    Status* SessionGetOutputCount(const Session* s, size_t* out) const {
        return Call<Status* (*)(const Session*, size_t*)>(31, s, out);
    }
    // The name is allocated with `a` and must be given back with AllocatorFree on the same
    // allocator.
    Status* SessionGetInputName(const Session* s, size_t i, Allocator* a, char** out) const {
        return Call<Status* (*)(const Session*, size_t, Allocator*, char**)>(36, s, i, a, out);
    }
    Status* SessionGetOutputName(const Session* s, size_t i, Allocator* a, char** out) const {
        return Call<Status* (*)(const Session*, size_t, Allocator*, char**)>(37, s, i, a, out);
    }
    // Wraps the caller's buffer of `bytes` bytes with the given shape and element type; the buffer
    // must stay alive as long as the value.
    Status* CreateTensorWithDataAsOrtValue(const MemoryInfo* info, void* data, size_t bytes,
                                           const int64_t* shape, size_t shapeLength, int type,
                                           Value** out) const {
        return Call<Status* (*)(const MemoryInfo*, void*, size_t, const int64_t*, size_t, int, Value**)>(
            49, info, data, bytes, shape, shapeLength, type, out);
    }
    Status* GetTensorMutableData(Value* v, void** out) const {
        return Call<Status* (*)(Value*, void**)>(51, v, out);
    }
    // GetDimensionsCount gives the rank, and GetDimensions then fills `count` values, so its
    // buffer must hold that many.
    Status* GetDimensionsCount(const TensorInfo* t, size_t* out) const {
        return Call<Status* (*)(const TensorInfo*, size_t*)>(61, t, out);
    }
    Status* GetDimensions(const TensorInfo* t, int64_t* values, size_t count) const {
        return Call<Status* (*)(const TensorInfo*, int64_t*, size_t)>(62, t, values, count);
    }
    Status* GetTensorTypeAndShape(const Value* v, TensorInfo** out) const {
        return Call<Status* (*)(const Value*, TensorInfo**)>(65, v, out);
    }
    Status* CreateCpuMemoryInfo(int allocator, int memory, MemoryInfo** out) const {
        return Call<Status* (*)(int, int, MemoryInfo**)>(69, allocator, memory, out);
    }
    Status* AllocatorFree(Allocator* a, void* p) const {
        return Call<Status* (*)(Allocator*, void*)>(76, a, p);
    }
    // The default allocator belongs to the runtime and has no release call here.
    Status* GetAllocatorWithDefaultOptions(Allocator** out) const {
        return Call<Status* (*)(Allocator**)>(78, out);
    }
    // The release entries return nothing, so these calls give no status to check.
    void ReleaseEnv(Env* p) const { Call<void (*)(Env*)>(92, p); }
    void ReleaseStatus(Status* p) const { Call<void (*)(Status*)>(93, p); }
    void ReleaseMemoryInfo(MemoryInfo* p) const { Call<void (*)(MemoryInfo*)>(94, p); }
    void ReleaseSession(Session* p) const { Call<void (*)(Session*)>(95, p); }
    void ReleaseValue(Value* p) const { Call<void (*)(Value*)>(96, p); }
    void ReleaseTensorInfo(TensorInfo* p) const { Call<void (*)(TensorInfo*)>(99, p); }
    void ReleaseSessionOptions(SessionOptions* p) const { Call<void (*)(SessionOptions*)>(100, p); }
    Status* AddSessionConfigEntry(SessionOptions* o, const char* key, const char* value) const {
        return Call<Status* (*)(SessionOptions*, const char*, const char*)>(130, o, key, value);
    }
};

} // namespace textsight::ort
