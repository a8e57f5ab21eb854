// The one recognition engine of the process: the runtime and both models, loaded on first use,
// shared by every job and released after a quiet while.
#pragma once

#include "Pipeline.h"

#include <string>
#include <vector>

namespace textsight {

struct Recognition {
    int result = 0; // 0, or one of the negative TextsightResult values
    std::vector<TextLine> lines;
    unsigned loadMs = 0; // time spent loading the runtime and models in this job
    PipelineTimes times;
};

// Recognises the BMP at `path` with the parts and settings found in `libraryFolder`. Any thread;
// jobs run one at a time.
Recognition RecogniseFile(const std::wstring& path, const std::wstring& libraryFolder);

} // namespace textsight
