#include "status_deriver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "module_abi.h"

void PrintTo(const StatusChange& change, std::ostream* out) {
  *out << "{" << change.sample << ", " << change.status << "}";
}

namespace {

struct SignalCase {
  const char* what;
  float resting;
  std::vector<float> samples;
  int64_t length;
  std::vector<StatusChange> expected;
};

class DerivingStatusesFromASignal : public testing::TestWithParam<SignalCase> {};

TEST_P(DerivingStatusesFromASignal, SendsWhatAHostWouldSee) {
  const SignalCase& c = GetParam();
  InputSignal signal(c.resting);
  signal.setSamples(c.samples);
  EXPECT_EQ(deriveStatusChanges(signal, c.length), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DerivingStatusesFromASignal,
    testing::Values(
        SignalCase{"a constant at the resting value", 0.5f, {0.5f, 0.5f, 0.5f}, 6, {}},
        SignalCase{"no samples at all", 0.5f, {}, 6, {}},
        SignalCase{
            "a constant away from the resting value", 0.0f, {1.0f}, 6, {{0, STREAM_ONE_OFF}}},
        SignalCase{
            "one step, then holding", 0.0f, {0, 0, 0, 0, 0, 1, 1, 1}, 8, {{5, STREAM_ONE_OFF}}},
        SignalCase{"two steps apart",
                   0.0f,
                   {0, 1, 1, 0, 0},
                   5,
                   {{1, STREAM_ONE_OFF}, {3, STREAM_ONE_OFF}}},
        SignalCase{"a ramp that settles",
                   0.0f,
                   {0, 0, 0, 1, 2, 3, 3, 3},
                   8,
                   {{3, STREAM_RUN}, {6, STREAM_STOP}}},
        SignalCase{
            "two changes in a row", 0.0f, {0, 1, 2, 2}, 4, {{1, STREAM_RUN}, {3, STREAM_STOP}}},
        SignalCase{"a step right after a ramp settles",
                   0.0f,
                   {0, 1, 2, 2, 3, 3},
                   6,
                   {{1, STREAM_RUN}, {3, STREAM_STOP}, {4, STREAM_ONE_OFF}}},
        SignalCase{"a ramp to its last sample, rendered no further",
                   0.0f,
                   {0, 1, 2, 3, 4, 5, 6, 7},
                   8,
                   {{1, STREAM_RUN}}},
        SignalCase{"a ramp to its last sample, then held",
                   0.0f,
                   {0, 1, 2, 3, 4, 5, 6, 7},
                   9,
                   {{1, STREAM_RUN}, {8, STREAM_STOP}}},
        SignalCase{"a square wave at the highest rate",
                   0.0f,
                   {0, 1, 0, 1},
                   5,
                   {{1, STREAM_RUN}, {4, STREAM_STOP}}},
        SignalCase{"a ramp from the first sample",
                   0.0f,
                   {0.1f, 0.2f, 0.3f, 0.3f},
                   4,
                   {{0, STREAM_RUN}, {3, STREAM_STOP}}}));

}  // namespace
