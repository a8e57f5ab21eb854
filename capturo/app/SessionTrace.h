// Timestamps of a session's steps for the benchmark: written only when CAPTURO_TRACE names a
// file, one line per step ("<ms> <step>", from the performance counter).
#pragma once

void TraceStep(const char* step);
