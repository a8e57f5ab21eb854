// The library's settings: textsight.ini beside the library, then environment variables for tests
// and measurements.
#pragma once

#include <string>

namespace textsight {

struct Settings {
    std::wstring partsFolder;  // the runtime library and the models: the library's own folder
    int idleSeconds = 120;     // idle=: models are released after this long without a job
    int threads = 2;           // threads=: detection's threads, and lines read at once
    bool memoryArena = true;   // arena=: the runtime keeps freed memory for the next run
    int tileSize = 768;        // tile=: big pictures are detected in tiles this big
    int tileOverlap = 64;      // overlap=
    int detectShortSide = 128; // upscale=: small pictures are enlarged until their short side is this
    std::wstring traceFile;    // TEXTSIGHT_TRACE: one line per job appended here
    int delayMs = 0;           // TEXTSIGHT_DELAY: a pause before each job, for tests that watch one
};

// Reads textsight.ini ([textsight] idle, threads, arena, tile, overlap, upscale) in `libraryFolder`, then
// TEXTSIGHT_PARTS (another folder with the runtime and models), TEXTSIGHT_IDLE, TEXTSIGHT_THREADS,
// TEXTSIGHT_TILE, TEXTSIGHT_TRACE and TEXTSIGHT_DELAY, which win.
Settings LoadSettings(const std::wstring& libraryFolder);

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

} // namespace textsight
