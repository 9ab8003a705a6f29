// One playing case of the benchmark: how many instances, the block size, the step, the
// file and whether Repeat is on. Every player, ours and the others, plays the same case.
#pragma once

#include <cstdint>
#include <string>

#include "bench_files.h"

namespace bench {

enum class Step { kOne, kRateChange, kHalf, kDouble, kReverse };

// The seam of a Repeat case comes this many frames after the last.
constexpr int32_t kRepeatFrames = 500;

struct PlayCase {
  int32_t instances;
  int32_t block;
  Step step;
  FileKind kind;
  bool repeat;
};

// The host rate that gives the step for the file's 48 kHz; reverse plays at 48 kHz.
float hostRateOf(Step step);
// Frames of the file per output sample, negative backward.
double stepOf(Step step);
const char* stepLabel(Step step);

// Where instance k of n starts, as a fraction of the file: spread over its middle so that
// no two instances read the same part of it.
double startFractionOf(int32_t instance, int32_t instances);

std::string caseLabel(const PlayCase& c);

}  // namespace bench
