// A file played with Repeat On over part of it: the gate opens on frame 0, a rewind
// jumps back to the start of the range, the range wraps, and the gate closes and opens
// again; every output sample checked against the file's frames.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "played_file.h"

namespace {

constexpr int32_t kFrames = 3000;
// The range is a quarter to three quarters of the file: frames 749.75 to 2249.25.
constexpr float kStart = 0.25f * (kFrames - 1);
constexpr float kEnd = 0.75f * (kFrames - 1);
constexpr double kStep = 0.5;  // Pitch 5 V, a file at half the host's rate

constexpr int64_t kGateOpens = 100;
constexpr int64_t kRewind = 2000;  // by then play stands at frame 950, past the start
constexpr int64_t kGateCloses = 5500;
constexpr int64_t kGateReopens = 5800;
constexpr int64_t kLength = 6400;

// Forward play wraps when it reaches the range's end, which itself never sounds: the
// range of 1499.5 frames takes 2999 steps of half a frame.
constexpr int64_t kStepsPerTurn = 2999;

class GateRewindRepeat : public PlayedFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(play(rampWav(kFrames, 2, 16, kFileRate), "gate_rewind_repeat.wav"));
    choose("Repeat", "On");
    feed("Start Adj", {stepAt(0, 2.5)});
    feed("End Adj", {stepAt(0, 7.5)});
    feed("Gate", {stepAt(kGateOpens, 10), stepAt(kGateCloses, 0), stepAt(kGateReopens, 10)});
    feed("Rewind", {stepAt(kRewind, 10)});  // held high after: it rewinds once
    host_->render(kLength);
  }

  // Where the module stands when it plays sample n, if it plays.
  static std::optional<double> positionPlayedAt(int64_t n) {
    if (n < kGateOpens) return std::nullopt;
    // From frame 0, where a file load leaves it, even below the range's start.
    if (n < kRewind) return (n - kGateOpens) * kStep;
    if (n < kGateCloses) return kStart + ((n - kRewind) % kStepsPerTurn) * kStep;
    if (n < kGateReopens) return std::nullopt;
    return *positionPlayedAt(kGateCloses - 1) + kStep + (n - kGateReopens) * kStep;
  }

  // Where it stands after sample n: the next position to play, or, while the gate is
  // closed, the one it stopped at.
  static double positionAfter(int64_t n) {
    if (n < kGateOpens) return 0.0;
    if (n >= kGateCloses && n < kGateReopens) return *positionPlayedAt(kGateCloses - 1) + kStep;
    return *positionPlayedAt(n) + kStep;
  }

  std::vector<ExpectedSample> expectedChannel(const std::vector<float>& channel) const {
    std::vector<ExpectedSample> expected;
    for (int64_t n = 0; n < kLength; ++n) {
      const std::optional<double> p = positionPlayedAt(n);
      expected.push_back(p ? interpolated(channel, *p, seamGain(*p, kStart, kEnd)) : nearly(0.0));
    }
    return expected;
  }
};

TEST_F(GateRewindRepeat, PlaysTheFramesFromFrameZeroThroughTheRewindAndEveryWrap) {
  EXPECT_TRUE(matchesEverySample(output("Output L"), expectedChannel(frames_.left)));
  EXPECT_TRUE(matchesEverySample(output("Output R"), expectedChannel(frames_.right)));
}

TEST_F(GateRewindRepeat, ReportsThePositionAfterEachSampleOnFilePos) {
  std::vector<ExpectedSample> expected;
  for (int64_t n = 0; n < kLength; ++n) expected.push_back(nearly(posScale_ * positionAfter(n)));
  EXPECT_TRUE(matchesEverySample(output("File Pos"), expected));
}

TEST_F(GateRewindRepeat, ReportsTheRangesPlayTimeFromTheFirstPlayedSampleOn) {
  // 1499.5 frames at 22050 Hz take 68.0045 ms, reported as a tenth of that.
  const double playTime = (kEnd - kStart) / kFileRate * 1000.0 / 10.0;
  std::vector<ExpectedSample> expected;
  for (int64_t n = 0; n < kLength; ++n) expected.push_back(nearly(n < kGateOpens ? 0.0 : playTime));
  EXPECT_TRUE(matchesEverySample(output("Play Length (ms)"), expected));
}

TEST_F(GateRewindRepeat, EveryOutputSampleIsTheReferencePlayers) {
  EXPECT_TRUE(matchesReferencePlayer());
}

}  // namespace
