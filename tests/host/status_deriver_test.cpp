/*
 * Checks how the samples of an input signal become status changes. The first suite pins the rule
 * with small hand-written signals: a steady signal sends nothing, a lone change a one-off, changes
 * on consecutive samples a run, and the first repeat after them a stop. The second suite then
 * takes deriveStatusChanges as the reference and feeds longer signals through a StatusDeriver in
 * blocks of many sizes, expecting identical lists.
 */
#include "status_deriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "input_timeline.h"
#include "module_abi.h"

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace
// below; inside, failed comparisons would no longer print changes as {sample, status}.
void PrintTo(const StatusChange& change, std::ostream* out) {
  *out << "{" << change.sample << ", " << change.status << "}";
}

namespace {

struct SignalCase {
  const char* what;
  // The level before sample 0, so a first sample that differs from it already counts as a change.
  float resting;
  std::vector<float> samples;
  // May exceed the samples given, the last of which then holds: an eight-sample ramp derived over
  // 9 samples stops at sample 8, while over 8 its run stays open.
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

// Whether a change is a one-off or opens a run depends on the sample after it. In 0, 1, 2, 2, 3, 3
// samples 1 and 2 both change, hence a run at 1; sample 3 repeats, hence a stop; sample 4 changes
// but sample 5 repeats it, hence a one-off.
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

// For comparing floats where == will not do: by its bits a NaN can match itself, and 0 differs
// from -0.
uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A host derives statuses a block at a time, passing over samples that cannot send one;
// it must send what the sample-by-sample rule does wherever the blocks fall.
std::vector<StatusChange> derivedInBlocks(const InputSignal& signal, int64_t length,
                                          int32_t blockSize) {
  std::vector<StatusChange> changes;
  // One deriver serves all the blocks, so that a run opened in one block can be stopped in a later
  // one.
  StatusDeriver deriver;
  std::vector<float> block(static_cast<size_t>(blockSize));
  float before = signal.at(-1);
  for (int64_t from = 0; from < length; from += blockSize) {
    // The last block is cut short: 70 samples in blocks of 16 end with one of 6.
    const auto count = static_cast<int32_t>(std::min<int64_t>(blockSize, length - from));
    signal.fill(from, count, block.data());
    for (int32_t i = 0; i < count; ++i) {
      // fill and at have to agree to the bit, or the two derivations would work from different
      // signals.
      EXPECT_EQ(bitsOf(block[i]), bitsOf(signal.at(from + i))) << "sample " << from + i;
    }
    // The edges need a neighbour on each side: the value before tells whether the first sample
    // changed, the value after whether a change on the last sample stands alone or opens a run.
    deriver.block(before, block.data(), count, signal.at(from + count),
                  [&](int32_t offset, int32_t status) {
                    changes.push_back({from + offset, status});
                  });
    // Kept because the next fill overwrites the buffer; count is at least 1 here, as the loop runs
    // only while from is below length.
    before = block[count - 1];
  }
  return changes;
}

InputSignal timelineSignal(const std::vector<TimelinePoint>& points, float resting) {
  InputTimeline timeline;
  // A refused point fails the test here instead of quietly leaving a simpler signal.
  for (const TimelinePoint& point : points) EXPECT_TRUE(timeline.append(point));
  InputSignal signal(resting);
  timeline.feed(signal, 10.0);  // a point's time in tenths reads as its sample
  return signal;
}

InputSignal sampledSignal(std::vector<float> samples, float resting) {
  InputSignal signal(resting);
  signal.setSamples(std::move(samples));
  return signal;
}

TEST(DerivingStatusesBlockByBlock, SendsWhatSampleBySampleWouldWhereverTheBlocksFall) {
  using Kind = TimelinePoint::Kind;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    InputSignal signal;
  } cases[] = {
      {"steps on many samples", timelineSignal({{Kind::Step, 0.3, 0, 1},
                                                {Kind::Step, 0.4, 0, 2},
                                                {Kind::Step, 0.8, 0, 3},
                                                {Kind::Step, 1.1, 0, 3},
                                                {Kind::Step, 1.5, 0, 0}},
                                               0.0f)},
      {"ramps ending at every offset", timelineSignal({{Kind::Ramp, 0.5, 0, 5},
                                                       {Kind::Ramp, 0.6, 0, 4},
                                                       {Kind::Step, 1.3, 0, 4},
                                                       {Kind::Ramp, 2.0, 0, 9}},
                                                      0.0f)},
      {"a ramp from sample 0 that settles", timelineSignal({{Kind::Ramp, 0.7, 0, 2}}, 0.5f)},
      {"pulses one sample long and back to back", timelineSignal({{Kind::Pulse, 0.2, 0.001, 10},
                                                                  {Kind::Pulse, 0.4, 0.1, 10},
                                                                  {Kind::Pulse, 0.5, 0.1, 10},
                                                                  {Kind::Pulse, 1.6, 0.3, -3}},
                                                                 0.0f)},
      {"a constant away from the resting value", timelineSignal({{Kind::Step, 0, 0, 3}}, 0.0f)},
      {"steps and a ramp far into a long block", timelineSignal({{Kind::Step, 3.3, 0, 1},
                                                                 {Kind::Step, 4.7, 0, 2},
                                                                 {Kind::Ramp, 5.9, 0, 4},
                                                                 {Kind::Pulse, 6.4, 0.1, 1}},
                                                                0.0f)},
      {"a ramp so slow that samples repeat", timelineSignal({{Kind::Ramp, 2.0, 0, 1e-6}}, 0.0f)},
      {"a square wave at the highest rate", sampledSignal({0, 1, 0, 1, 0, 1, 1, 0, 0}, 0.0f)},
      {"zero of either sign and not-a-number, which never equals itself",
       sampledSignal({0.0f, -0.0f, nan, nan, 1, 1, nan, 0, -0.0f}, 0.0f)},
  };
  // Short blocks, and blocks longer than the spans the search passes over whole.
  const int32_t blockSizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 33, 70};
  for (const auto& c : cases) {
    // The latest pulse ends around sample 65, so 70 samples take in every event, and the largest
    // block size covers them in a single call.
    const std::vector<StatusChange> expected = deriveStatusChanges(c.signal, 70);
    for (const int32_t blockSize : blockSizes) {
      EXPECT_EQ(derivedInBlocks(c.signal, 70, blockSize), expected)
          << c.what << ", blocks of " << blockSize;
    }
  }
}

}  // namespace
