// Timestamps of a session's steps for the benchmark: written only when CAPTURO_TRACE names a
// file, one line per step: "<ms> <step> <working set>/<peak working set>", the time from the
// performance counter and the sizes in MB.
#pragma once

void TraceStep(const char* step);
