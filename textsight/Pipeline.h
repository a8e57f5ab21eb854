// One recognition on loaded models: detection (upscaled or in tiles), one recogniser run per line
// (several lines at once), the line clean-up and the reading order.
#pragma once

#include "Detect.h"
#include "Picture.h"
#include "Runtime.h"
#include "Text.h"

#include <memory>
#include <string>
#include <vector>

namespace textsight {

// The runtime with the detector, the recogniser and the recogniser's class names. The sessions
// must go before the runtime library: Clear, and the declaration order, see to that.
struct Models {
    std::unique_ptr<CRuntime> runtime;
    std::unique_ptr<CModel> detector, recogniser;
    std::vector<std::string> keys;

    void Clear() {
        recogniser.reset();
        detector.reset();
        runtime.reset();
        keys.clear();
    }
};

// Loads the runtime, both models and the key list from `folder`; false with a message when any
// part is missing or does not load.
bool LoadModels(const std::wstring& folder, const SessionSettings& settings, Models& models,
                std::string& error);

struct PipelineSettings {
    int tileSize = 768, tileOverlap = 64;
    int detectShortSide = 128;
    int lineThreads = 2; // tiles detected and lines read side by side
    DetectSettings detect;
    TextSettings text;
    float minConfidence = 0.5f; // lines read with less mean confidence are dropped
};

// One recognised line: its box in picture pixels, text in UTF-8 and mean character confidence 0-100.
struct TextLine {
    Box box;
    int confidence = 0;
    std::string text;
};

// Where a job's time went, for the trace.
struct PipelineTimes {
    unsigned detectMs = 0, readMs = 0;
    size_t boxes = 0;
};

// Lines in reading order; false with a message when a model run fails.
bool RecognisePicture(Models& models, const Picture& picture, const PipelineSettings& settings,
                      std::vector<TextLine>& lines, PipelineTimes& times, std::string& error);

// The ink of `box`: columns relative to its left edge and the height of its inked rows, rows inked
// across most of the box left out as rules; `inkBox` gets the bounds of the ink in picture pixels
// (the box itself when there is none).
InkProfile InkOf(const Picture& picture, const Box& box, Box& inkBox);

// The scale for detection: small pictures are enlarged until their short side reaches `shortSide`
// (at most 4 times); others are detected as they are.
double DetectionScale(int width, int height, int shortSide);

} // namespace textsight
