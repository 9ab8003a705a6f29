// The scan for the end of a run of repeated inputs, four samples at a time with the last
// four overlapping: wherever a change falls, in whichever input and of whatever kind, and
// however long the run, the scan stops exactly there.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "steady_run.h"

namespace {

constexpr int32_t kInputs = 6;

struct Inputs {
  std::vector<float> values[kInputs];
  explicit Inputs(int32_t length) {
    for (auto& input : values) input.assign(static_cast<size_t>(length), 0.5f);
  }
  playback::BlockBuffers buffers() {
    return {values[0].data(), values[1].data(), values[2].data(), values[3].data(),
            values[4].data(), values[5].data(), nullptr,          nullptr,
            nullptr,          nullptr};
  }
};

TEST(SteadyScan, StopsAtTheFirstChangeWhereverItFalls) {
  struct Change {
    const char* name;
    float before;
    float after;
  };
  const Change changes[] = {
      {"value", 0.5f, 0.25f},
      {"sign of zero", 0.0f, -0.0f},
      {"nan", 0.5f, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    for (int32_t length : {2, 4, 5, 7, 8, 9, 12, 64, 67}) {
      for (int32_t from : {1, 2, 3}) {
        if (from >= length) continue;
        for (int32_t input = 0; input < kInputs; ++input) {
          for (int32_t at = from; at < length; ++at) {
            Inputs inputs(length);
            std::vector<float>& changed = inputs.values[input];
            for (int32_t k = 0; k < length; ++k) changed[k] = k < at ? change.before : change.after;
            ASSERT_EQ(playback::steadyUntil(inputs.buffers(), from, length), at)
                << "length " << length << " from " << from << " input " << input;
          }
        }
        Inputs steady(length);
        EXPECT_EQ(playback::steadyUntil(steady.buffers(), from, length), length);
      }
    }
  }
}

TEST(SteadyScan, ANanThatRepeatsIsNeverSteady) {
  Inputs inputs(9);
  inputs.values[5].assign(9, std::numeric_limits<float>::quiet_NaN());
  for (int32_t from = 1; from < 9; ++from) {
    EXPECT_EQ(playback::steadyUntil(inputs.buffers(), from, 9), from);
  }
}

}  // namespace
