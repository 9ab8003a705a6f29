// What the module should make of a file, worked out from the file's own samples: its oracle
// frames (oracle_frames.h), interpolated between neighbours and shaped by the seam gain of
// repeated play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "oracle_frames.h"

// One sample the module should write, and how far from it a right answer may lie.
struct ExpectedSample {
  double value = 0.0;
  double tolerance = 0.0;
};

// A value computed in one or two float operations, within a few ulps of its size.
ExpectedSample nearly(double value);

// The channel between its frames trunc(position) and the one after, scaled by gain.
// The tolerance allows a few ulps of the larger neighbour: the module rounds each step
// toward zero, and a 32-bit build may keep wider intermediates.
ExpectedSample interpolated(const std::vector<float>& channel, double position, double gain = 1.0);

// The level of repeated play at a fetched position: a dip to 0.75 with ramps of 1000
// frames at frame 0, at the repeat end and at the repeat start, tried in that order.
double seamGain(double position, float repeatStart, float repeatEnd);

// Every sample of actual within its expected value's tolerance; else the first that is
// not, and how many are not.
testing::AssertionResult matchesEverySample(const std::vector<float>& actual,
                                            const std::vector<ExpectedSample>& expected);
