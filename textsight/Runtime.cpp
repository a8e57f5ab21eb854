// Loading the runtime library, making sessions and running them through the C function table.
#include "Runtime.h"

#include "Ansi.h"

namespace textsight {
namespace {

// Releases a runtime object through its table entry when the scope ends.
template <typename T, void (ort::CApi::*Release)(T*) const> class COrtObject {
  public:
    // Keeps a reference to the function table, which must outlive this object; the pointer stays
    // null until a Create call fills it through Out.
    explicit COrtObject(const ort::CApi& api) : api_(api) {}
    ~COrtObject() {
        // The object is released only when a Create call stored one, so a failed creation leaves
        // nothing to release.
        if (p_) (api_.*Release)(p_);
    }
    COrtObject(const COrtObject&) = delete;
    COrtObject& operator=(const COrtObject&) = delete;
    // The address the runtime's Create functions write the new object into.
    T** Out() { return &p_; }
    T* Get() const { return p_; }

  private:
    const ort::CApi& api_;
    T* p_ = nullptr;
};

using CSessionOptions = COrtObject<ort::SessionOptions, &ort::CApi::ReleaseSessionOptions>;
using CValue = COrtObject<ort::Value, &ort::CApi::ReleaseValue>;
using CTensorInfo = COrtObject<ort::TensorInfo, &ort::CApi::ReleaseTensorInfo>;
using CSession = COrtObject<ort::Session, &ort::CApi::ReleaseSession>;

// No "entry point not found" or "cannot open" box when the library does not fit this system
// (Windows 7 lacks functions the runtime imports): the load just fails.
class CQuietErrors {
  public:
    // This affects only the calling thread; the previous mode is kept and restored when the scope
    // ends.
    CQuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_); }
    ~CQuietErrors() { SetThreadErrorMode(old_, nullptr); }

  private:
    DWORD old_ = 0;
};

} // namespace

// Loads the library, fetches its table at kApiVersion, then wraps both in a CRuntime and creates
// the environment and the CPU memory info. Once the CRuntime exists, a failure return lets its
// destructor release whatever was created and unload the library.
std::unique_ptr<CRuntime> CRuntime::Load(const std::wstring& dllPath, std::string& error) {
    HMODULE module = nullptr;
    {
        CQuietErrors quiet;
        // The full path, never the bare name: Windows 10 and 11 carry an older runtime of the same
        // name in System32 whose table lacks what is asked for here.
        module = LoadLibraryExW(dllPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (!module) {
        error = "cannot load " + WideToUtf8(dllPath) + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    auto getBase =
        reinterpret_cast<ort::GetApiBaseFn>(reinterpret_cast<void*>(GetProcAddress(module, "OrtGetApiBase")));
    const ort::ApiBase* base = getBase ? getBase() : nullptr;
    const void* table = base && base->GetApi ? base->GetApi(ort::kApiVersion) : nullptr;
    // No CRuntime owns the module yet, so it is freed here by hand.
    if (!table) {
        error = getBase ? "the runtime offers no API version 5" : "the library exports no OrtGetApiBase";
        FreeLibrary(module);
        return nullptr;
    }
    std::unique_ptr<CRuntime> runtime(new CRuntime(module, table));
    const ort::CApi& api = runtime->api_;
    if (!runtime->Succeeded(api.CreateEnv(ort::kLogWarning, "textsight", &runtime->env_), error) ||
        !runtime->Succeeded(
            api.CreateCpuMemoryInfo(ort::kArenaAllocator, ort::kDefaultMemory, &runtime->cpu_), error))
        return nullptr;
    // A failure to turn off telemetry does not stop the load; its message is dropped.
    std::string ignored;
    runtime->Succeeded(api.DisableTelemetryEvents(runtime->env_), ignored);
    return runtime;
}

CRuntime::~CRuntime() {
    // These objects are released before FreeLibrary, because their release functions come from the
    // table of the library being unloaded.
    if (cpu_) api_.ReleaseMemoryInfo(cpu_);
    if (env_) api_.ReleaseEnv(env_);
    FreeLibrary(module_);
}

bool CRuntime::Succeeded(ort::Status* status, std::string& error) const {
    // A null status means success. Otherwise the code and message are copied into `error` before
    // the status is released, and false is returned.
    if (!status) return true;
    const char* message = api_.GetErrorMessage(status);
    error = "runtime error " + std::to_string(api_.GetErrorCode(status)) + ": " + (message ? message : "");
    api_.ReleaseStatus(status);
    return false;
}

std::unique_ptr<CModel> CRuntime::OpenModel(const std::wstring& path, const SessionSettings& settings,
                                            std::string& error) {
    // The options are released when this function returns, after the session has been created from
    // them.
    CSessionOptions options(api_);
    if (!Succeeded(api_.CreateSessionOptions(options.Out()), error)) return nullptr;
    // The && chain stops at the first failing call and leaves its message in `error`; when
    // memoryArena is set, the arena is kept and no call is made.
    bool ok =
        Succeeded(api_.SetIntraOpNumThreads(options.Get(), settings.intraOpThreads), error) &&
        Succeeded(api_.SetInterOpNumThreads(options.Get(), 1), error) &&
        Succeeded(api_.SetGraphOptimizationLevel(options.Get(), ort::kGraphOptimiseAll), error) &&
        // Idle pool threads would otherwise spin and burn the CPU between runs.
        Succeeded(api_.AddSessionConfigEntry(options.Get(), "session.intra_op.allow_spinning", "0"), error) &&
        (settings.memoryArena || Succeeded(api_.DisableCpuMemArena(options.Get()), error));
    if (!ok) return nullptr;
    CSession session(api_);
    if (!Succeeded(api_.CreateSession(env_, path.c_str(), options.Get(), session.Out()), error))
        return nullptr;

    size_t inputs = 0, outputs = 0;
    if (!Succeeded(api_.SessionGetInputCount(session.Get(), &inputs), error) ||
        !Succeeded(api_.SessionGetOutputCount(session.Get(), &outputs), error))
        return nullptr;
    // Run passes exactly one input name and one output name, so any other model is refused here.
    if (inputs != 1 || outputs != 1) {
        error = "the model does not have one input and one output";
        return nullptr;
    }
    ort::Allocator* allocator = nullptr;
    if (!Succeeded(api_.GetAllocatorWithDefaultOptions(&allocator), error)) return nullptr;
    std::string names[2];
    // Pass 0 fetches the input name and pass 1 the output name. Each is copied into a string, then
    // the runtime's copy is freed through the same allocator, and a failed free is ignored.
    for (int i = 0; i < 2; ++i) {
        char* name = nullptr;
        ort::Status* status = i == 0 ? api_.SessionGetInputName(session.Get(), 0, allocator, &name)
                                     : api_.SessionGetOutputName(session.Get(), 0, allocator, &name);
        if (!Succeeded(status, error)) return nullptr;
        names[i] = name ? name : "";
        std::string ignored;
        Succeeded(api_.AllocatorFree(allocator, name), ignored);
    }
    // The CModel takes over the session; nulling the wrapper's pointer stops its destructor from
    // releasing the session a second time.
    std::unique_ptr<CModel> model(new CModel(*this, *session.Out()));
    *session.Out() = nullptr;
    model->inputName_ = names[0];
    model->outputName_ = names[1];
    return model;
}

CModel::~CModel() {
    // This goes through the runtime's table, so the CRuntime must still be loaded when a model is
    // destroyed.
    runtime_.api_.ReleaseSession(session_);
}

bool CModel::Run(std::vector<float>& input, const std::vector<int64_t>& shape, Tensor& output,
                 std::string& error) {
    const ort::CApi& api = runtime_.api_;
    CValue in(api), out(api);
    // Wraps input's floats, with the given shape, as the single input value.
    if (!runtime_.Succeeded(api.CreateTensorWithDataAsOrtValue(runtime_.cpu_, input.data(),
                                                               input.size() * sizeof(float), shape.data(),
                                                               shape.size(), ort::kElementFloat, in.Out()),
                            error))
        return false;
    const char* inName = inputName_.c_str();
    const char* outName = outputName_.c_str();
    const ort::Value* inputs[] = {in.Get()};
    // Runs with no run options, one named input and one named output, using the names kept from
    // OpenModel.
    if (!runtime_.Succeeded(api.Run(session_, nullptr, &inName, inputs, 1, &outName, 1, out.Out()), error))
        return false;
    CTensorInfo info(api);
    size_t count = 0;
    if (!runtime_.Succeeded(api.GetTensorTypeAndShape(out.Get(), info.Out()), error) ||
        !runtime_.Succeeded(api.GetDimensionsCount(info.Get(), &count), error))
        return false;
    // The dimension count sizes output.shape first, then GetDimensions fills it.
    output.shape.assign(count, 0);
    void* data = nullptr;
    if (!runtime_.Succeeded(api.GetDimensions(info.Get(), output.shape.data(), count), error) ||
        !runtime_.Succeeded(api.GetTensorMutableData(out.Get(), &data), error))
        return false;
    size_t elements = 1;
    // A negative dimension marks a size the runtime left unknown; otherwise `elements` is the
    // product of the dimensions, so {1, 1, 64, 96} gives 6144.
    for (int64_t d : output.shape) {
        if (d < 0) {
            error = "the model returned a tensor of unknown size";
            return false;
        }
        elements *= static_cast<size_t>(d);
    }
    const float* values = static_cast<const float*>(data);
    // The values are copied out because the runtime's buffer belongs to `out`, which is released
    // when this function returns.
    output.values.assign(values, values + elements);
    return true;
}

} // namespace textsight
