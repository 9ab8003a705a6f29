// A timeline's points turned into the per-sample input a host feeds a pin.
#include "input_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// At 10 samples a second a point's time reads directly as a sample index.
constexpr double kRate = 10.0;

using Kind = TimelinePoint::Kind;

// A refused point fails the test that called this but does not stop it, so the timeline returned
// would lack that point.
InputTimeline timelineOf(const std::vector<TimelinePoint>& points) {
  InputTimeline timeline;
  for (const TimelinePoint& point : points) EXPECT_TRUE(timeline.append(point));
  return timeline;
}

// Point values are in volts and become a tenth of that in the signal, while the resting value is
// already in signal units.
std::vector<float> signal(const std::vector<TimelinePoint>& points, float resting = 0.0f) {
  return timelineOf(points).samples(kRate, resting);
}

// A single sample is enough for a constant, since the last one is held from there on. The step at
// time 0 replaces the resting 0.3 altogether.
TEST(InputTimeline, AConstantHoldsFromTheFirstSampleInSignalUnits) {
  EXPECT_EQ(signal({{Kind::Step, 0.0, 0.0, 5.0}}, 0.3f), std::vector<float>{0.5f});
  EXPECT_EQ(signal({{Kind::Step, 0.0, 0.0, -2.5}}), std::vector<float>{-0.25f});
}

TEST(InputTimeline, WithoutPointsRestsAtThePinsDefault) {
  EXPECT_EQ(signal({}, 0.5f), std::vector<float>{0.5f});
}

// The times 0.2 and 0.5 land on samples 2 and 5. The array ends with the sample of the last
// change, which makes six samples.
TEST(InputTimeline, StepsHoldTheRestingValueUntilTheirTimeAndStopAfterTheLastChange) {
  EXPECT_EQ(signal({{Kind::Step, 0.2, 0.0, 10.0}, {Kind::Step, 0.5, 0.0, 0.0}}, 0.5f),
            (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST(InputTimeline, ARampRunsFromThePointBeforeAndReachesItsValueAtItsTime) {
  EXPECT_EQ(signal({{Kind::Step, 0.1, 0.0, 0.0}, {Kind::Ramp, 0.5, 0.0, 4.0}}),
            (std::vector<float>{0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f}));
}

// With no point ahead of it the ramp leaves from 0.5 at sample 0 and reaches 0.7 at sample 2,
// passing 0.6 halfway.
TEST(InputTimeline, AFirstRampStartsFromTheRestingValueAtSampleZero) {
  EXPECT_EQ(signal({{Kind::Ramp, 0.2, 0.0, 7.0}}, 0.5f), (std::vector<float>{0.5f, 0.6f, 0.7f}));
}

// The third field is the pulse's length: from 0.1 for 0.2 seconds covers samples 1 and 2, and
// sample 3 is back at 0.2.
TEST(InputTimeline, APulseReturnsToTheValueHeldBeforeIt) {
  EXPECT_EQ(signal({{Kind::Step, 0.0, 0.0, 2.0}, {Kind::Pulse, 0.1, 0.2, 10.0}}),
            (std::vector<float>{0.2f, 1.0f, 1.0f, 0.2f}));
}

// A length of 0.001 seconds is a hundredth of a sample here, and without a minimum of one sample
// the pulse would vanish from the signal.
TEST(InputTimeline, APulseShorterThanASampleStillLastsOneSample) {
  EXPECT_EQ(signal({{Kind::Pulse, 0.3, 0.001, 10.0}}),
            (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 0.0f}));
}

TEST(InputTimeline, EndsWithItsLastPointOrTheEndOfItsLastPulse) {
  EXPECT_DOUBLE_EQ(InputTimeline().endTime(), 0.0);
  EXPECT_DOUBLE_EQ(timelineOf({{Kind::Step, 0.0, 0.0, 1.0}, {Kind::Step, 2.5, 0.0, 0.0}}).endTime(),
                   2.5);
  EXPECT_DOUBLE_EQ(timelineOf({{Kind::Pulse, 1.0, 0.25, 10.0}}).endTime(), 1.25);
}

// The pulse runs from 1.0 to 1.5, so a ramp at 1.2 falls inside it. A refused point must also
// leave the points already held as they were.
TEST(InputTimeline, RefusesAPointBeforeZeroOrBeforeThePointAheadOfItEnds) {
  const TimelinePoint pulse{Kind::Pulse, 1.0, 0.5, 10.0};
  const struct {
    const char* what;
    std::vector<TimelinePoint> ahead;
    TimelinePoint refused;
  } cases[] = {
      {"before 0", {}, {Kind::Step, -1.0, 0.0, 5.0}},
      {"before the step ahead", {{Kind::Step, 1.0, 0.0, 2.0}}, {Kind::Step, 0.5, 0.0, 0.0}},
      {"inside the pulse ahead", {pulse}, {Kind::Ramp, 1.2, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    InputTimeline timeline = timelineOf(c.ahead);
    EXPECT_FALSE(timeline.append(c.refused)) << c.what;
    EXPECT_EQ(timeline.points().size(), c.ahead.size()) << c.what;
  }
}

// The limit is inclusive. 1.0, 0.5 and 1.5 are exact in binary, so rounding cannot decide the
// comparison.
TEST(InputTimeline, TakesAPointAtTheVeryEndOfThePulseAheadOfIt) {
  InputTimeline timeline;
  ASSERT_TRUE(timeline.append({Kind::Pulse, 1.0, 0.5, 10.0}));
  EXPECT_TRUE(timeline.append({Kind::Step, 1.5, 0.0, 0.0}));
}

}  // namespace
