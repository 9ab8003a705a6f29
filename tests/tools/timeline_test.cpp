#include "timeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// At 10 samples a second a point's time reads directly as a sample index.
constexpr double kRate = 10.0;

std::vector<float> signal(const std::string& text, float resting = 0.0f, bool semitones = false) {
  return Timeline::parse(text, semitones).samples(kRate, resting);
}

std::string problemWith(const std::string& text, bool semitones = false) {
  try {
    Timeline::parse(text, semitones);
  } catch (const std::invalid_argument& problem) {
    return problem.what();
  }
  return "";
}

TEST(Timeline, AConstantHoldsFromTheFirstSampleInSignalUnits) {
  EXPECT_EQ(signal("5", 0.3f), std::vector<float>{0.5f});
  EXPECT_EQ(signal("-2.5V"), std::vector<float>{-0.25f});
}

TEST(Timeline, StepsHoldTheRestingValueUntilTheirTimeAndStopAfterTheLastChange) {
  EXPECT_EQ(signal("0.2:10,0.5:0", 0.5f), (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST(Timeline, ARampRunsFromThePointBeforeAndReachesItsValueAtItsTime) {
  EXPECT_EQ(signal("0.1:0,0.5~4"), (std::vector<float>{0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(Timeline, AFirstRampStartsFromTheRestingValueAtSampleZero) {
  EXPECT_EQ(signal("0.2~7", 0.5f), (std::vector<float>{0.5f, 0.6f, 0.7f}));
}

TEST(Timeline, APulseReturnsToTheValueHeldBeforeIt) {
  EXPECT_EQ(signal("0:2,0.1+0.2:10"), (std::vector<float>{0.2f, 1.0f, 1.0f, 0.2f}));
}

TEST(Timeline, APulseShorterThanASampleStillLastsOneSample) {
  EXPECT_EQ(signal("0.3+0.001:10"), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 0.0f}));
}

TEST(Timeline, SemitonesCountFromTheRecordedPitchAtOneVoltPerOctave) {
  EXPECT_EQ(signal("-12st", 0.5f, true), std::vector<float>{0.4f});
  EXPECT_EQ(signal("0:0st,0.2~24st", 0.5f, true), (std::vector<float>{0.5f, 0.6f, 0.7f}));
}

TEST(Timeline, EndsWithItsLastPointOrTheEndOfItsLastPulse) {
  EXPECT_DOUBLE_EQ(Timeline::parse("3", false).endTime(), 0.0);
  EXPECT_DOUBLE_EQ(Timeline::parse("0:1,2.5:0", false).endTime(), 2.5);
  EXPECT_DOUBLE_EQ(Timeline::parse("1+0.25:10", false).endTime(), 1.25);
}

TEST(Timeline, RefusesWhatItCannotReadWithAReasonNamingThePart) {
  const struct {
    const char* text;
    bool semitones;
    const char* reason;
  } cases[] = {
      {"loud", false, "'loud' is not a value in volts"},
      {"", false, "'' is not a value in volts"},
      {"0:1,x~6", false, "'x' is not a time in seconds"},
      {"0:1,,2:0", false, "an empty point"},
      {"-1:5", false, "the time -1 lies before 0"},
      {"1:5,0.5:0", false, "'0.5:0' comes before the point ahead of it ends"},
      {"1+0.5:10,1.2:0", false, "'1.2:0' comes before the point ahead of it ends"},
      {"1+0:10", false, "a pulse needs a length above 0"},
      {"1+a:10", false, "'a' is not a pulse length in seconds"},
      {"0:3st", false, "semitones ('3st') suit only Pitch"},
      {"0:ast", true, "'a' is not a number of semitones"},
      {"0:5,2", false, "'2' is neither TIME:VALUE, TIME~VALUE nor TIME+LENGTH:VALUE"},
      {"0:nan", false, "'nan' is not a value in volts"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(problemWith(c.text, c.semitones).find(c.reason), std::string::npos)
        << "'" << c.text << "' gave: " << problemWith(c.text, c.semitones);
  }
}

}  // namespace
