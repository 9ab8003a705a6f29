// A file played with Repeat On over its whole length while Pitch ramps up two octaves,
// so that the step grows on every sample and play wraps at the file's last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "played_file.h"

namespace {

constexpr int32_t kFrames = 3000;
constexpr int64_t kRampEnds = 2000;
constexpr int64_t kLength = 6000;
// How far the position worked out here may drift from the module's between wraps: the
// module rounds each step's factor toward zero in float, a few ulps, and sums the steps
// over up to 3000 frames.
constexpr double kDrift = 0.001;

// The play-rate factor at a Pitch value, from 2^((i/256 - 1) x 10 - 5) at the table's
// entries and a straight line between them. The index is a float, so the fraction
// loses what Pitch + 1 cannot hold.
double rateFactor(float pitch) {
  const double x = towardZero(static_cast<double>(pitch) + 1.0) * 256.0;
  const double entry = std::floor(x);
  auto table = [](double i) { return static_cast<float>(std::exp2((i / 256 - 1) * 10 - 5)); };
  return table(entry) + (table(entry + 1) - table(entry)) * (x - entry);
}

class PitchRamp : public PlayedFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(play(rampWav(kFrames, 2, 16, kFileRate), "pitch_ramp.wav"));
    choose("Repeat", "On");
    feed("Gate", {stepAt(0, 10)});
    feed("Pitch", {rampTo(kRampEnds, 7)});  // from its resting 5 V: two octaves up
    host_->render(kLength);
    workOutPositions();
  }

  // Steps from frame 0 by the factor of each sample's Pitch, at half a frame for 5 V;
  // a step that reaches the last frame is replaced by frame 0.
  void workOutPositions() {
    double position = 0.0;
    for (int64_t n = 0; n < kLength; ++n) {
      wrapped_.push_back(position >= lastFrame_);
      ASSERT_GT(std::fabs(position - lastFrame_), kDrift) << "sample " << n << " wraps unsure";
      if (wrapped_.back()) position = 0.0;
      played_.push_back(position);
      position += rateFactor(inputAt("Pitch", n)) * kFileRate / kHostRate;
      after_.push_back(position);
    }
  }

  std::vector<double> played_;  // the position played at each sample
  std::vector<double> after_;   // where each sample leaves it, before any wrap
  std::vector<bool> wrapped_;   // whether the sample wrapped before it played
};

TEST_F(PitchRamp, StepsByThePitchOfEverySampleAndWrapsAtTheLastFrame) {
  std::vector<ExpectedSample> expected;
  for (int64_t n = 0; n < kLength; ++n) {
    expected.push_back({posScale_ * after_[n], posScale_ * kDrift});
  }
  EXPECT_TRUE(matchesEverySample(output("File Pos"), expected));
  EXPECT_GE(std::count(wrapped_.begin(), wrapped_.end(), true), 2);
}

TEST_F(PitchRamp, MovesFilePosForwardFasterEverySampleOfTheRampBetweenWraps) {
  const std::vector<float>& filePos = output("File Pos");
  ASSERT_EQ(filePos.size(), static_cast<size_t>(kLength));
  for (int64_t n = 2; n < kRampEnds; ++n) {
    if (wrapped_[n] || wrapped_[n + 1] || wrapped_[n - 1]) continue;
    ASSERT_GT(filePos[n], filePos[n - 1]) << "sample " << n;
    ASSERT_GE(filePos[n] - filePos[n - 1], filePos[n - 1] - filePos[n - 2]) << "sample " << n;
  }
}

// Within the drift the position may have reached either neighbouring frame, so each
// output lies between the lowest and highest of the frames around it, at its level.
TEST_F(PitchRamp, PlaysValuesBetweenTheFramesAroundEachPosition) {
  for (const auto* channel : {&frames_.left, &frames_.right}) {
    const std::vector<float>& actual = output(channel == &frames_.left ? "Output L" : "Output R");
    ASSERT_EQ(actual.size(), static_cast<size_t>(kLength));
    for (int64_t n = 0; n < kLength; ++n) {
      const double p = played_[n];
      const auto first = static_cast<size_t>(std::max(0.0, p - kDrift));
      const auto last = std::min(static_cast<size_t>(p + kDrift) + 1, channel->size() - 1);
      const auto [low, high] =
          std::minmax_element(channel->begin() + first, channel->begin() + last + 1);
      const double gain = seamGain(p, 0.0f, lastFrame_);
      const double slack = 1e-6 + 0.00025 * kDrift;
      ASSERT_GE(actual[n], std::min<double>(*low * gain, *low) - slack) << "sample " << n;
      ASSERT_LE(actual[n], std::max<double>(*high * gain, *high) + slack) << "sample " << n;
    }
  }
}

TEST_F(PitchRamp, EveryOutputSampleIsTheReferencePlayers) { EXPECT_TRUE(matchesReferencePlayer()); }

}  // namespace
