// ONNX Runtime loaded by its full path, with one environment, and the model sessions made on it.
// Failures come back as false or null with a message; nothing here throws but std::bad_alloc.
#pragma once

#include "Ort.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace textsight {

struct SessionSettings {
    int intraOpThreads = 2;
    bool memoryArena = true;
};

// A float tensor a model returned.
struct Tensor {
    std::vector<int64_t> shape;
    std::vector<float> values;
};

class CModel;

// The runtime library and its environment; any thread (the runtime allows concurrent runs).
class CRuntime {
  public:
    // Null when the file is missing, cannot load on this system, exports no OrtGetApiBase or offers
    // no function table of the version textsight needs.
    static std::unique_ptr<CRuntime> Load(const std::wstring& dllPath, std::string& error);
    ~CRuntime();
    CRuntime(const CRuntime&) = delete;
    CRuntime& operator=(const CRuntime&) = delete;

    // Null when the model is missing, unreadable, not a model or not one input and one output.
    std::unique_ptr<CModel> OpenModel(const std::wstring& path, const SessionSettings& settings,
                                      std::string& error);

  private:
    CRuntime(HMODULE module, const void* table) : module_(module), api_(table) {}
    // Takes the message of a failed call and releases its status; true when the call succeeded.
    bool Succeeded(ort::Status* status, std::string& error) const;

    HMODULE module_;
    ort::CApi api_;
    ort::Env* env_ = nullptr;
    ort::MemoryInfo* cpu_ = nullptr;

    friend class CModel;
};

// One model session with its input and output names; any thread.
class CModel {
  public:
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Runs the model on one float input of `shape`; false with a message when the run fails.
    bool Run(std::vector<float>& input, const std::vector<int64_t>& shape, Tensor& output,
             std::string& error);

  private:
    CModel(const CRuntime& runtime, ort::Session* session) : runtime_(runtime), session_(session) {}

    const CRuntime& runtime_;
    ort::Session* session_;
    std::string inputName_, outputName_;

    friend class CRuntime;
};

} // namespace textsight
