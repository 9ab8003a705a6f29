// Two samples side by side in the steady loop's SSE2 lanes against the same two played one
// at a time: every output and the position after them must match to the bit, with the seam
// gain and without, forward and backward, at steps that round and steps that do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "fp_control.h"
#include "steady_play.h"

namespace {

constexpr int32_t kSamples = 2;

struct Outputs {
  float left[kSamples];
  float right[kSamples];
  float posOut[kSamples];
  float lengthOut[kSamples];
  playback::BlockBuffers buffers() {
    return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, left, right, posOut, lengthOut};
  }
};

bool sameBits(const Outputs& a, const Outputs& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <bool kGain>
void expectLanesMatchSingles(const playback::WindowView& window, double step, float origin,
                             double start) {
  constexpr double kScale = 1.0f / 29999.0f;
  constexpr float kLength = 123.456f;
  Outputs pair{};
  Outputs single{};
  double pairPos = start;
  double singlePos = start;
  playback::clearPair<kGain>(window, pair.buffers(), step, kScale, kLength, origin, 0, pairPos);
  for (int32_t k = 0; k < kSamples; ++k) {
    playback::clearSample<kGain>(window, single.buffers(), step, kScale, kLength, origin, k,
                                 singlePos);
  }
  ASSERT_TRUE(sameBits(pair, single)) << "from " << start << " at step " << step;
  ASSERT_EQ(std::memcmp(&pairPos, &singlePos, sizeof pairPos), 0);
}

TEST(Lanes, TwoSamplesSideBySideGiveTheBitsOfTwoPlayedOneAtATime) {
  const platform::TruncatingScope truncating;
  std::mt19937 random(14);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  std::vector<float> left(kWindowFrames);
  std::vector<float> right(kWindowFrames);
  for (int32_t i = 0; i < kWindowFrames; ++i) {
    left[static_cast<size_t>(i)] = sample(random);
    right[static_cast<size_t>(i)] = sample(random);
  }
  const playback::WindowView window{5000.0, 6023.0, left.data(), right.data()};
  // Under rounding toward zero a sum of two steps rounds like the step twice or not at all,
  // as the step's bits below the position's last fall; random steps give both kinds.
  std::vector<double> steps = {1.0, 48000.0 / 44100.0, 0.5, 2.0, 1.0 / 32, -1.0, -1.4142135};
  std::uniform_real_distribution<double> anyStep(-3.0, 3.0);
  for (int32_t n = 0; n < 16; ++n) steps.push_back(anyStep(random));
  // Origins of the gain before, inside and beyond the window's frames.
  const float origins[] = {0.0f, 5500.25f, 6100.0f};
  std::uniform_real_distribution<double> offset(10.0, 1000.0);
  for (double step : steps) {
    for (int32_t n = 0; n < 200; ++n) {
      const double start = window.first + offset(random);
      expectLanesMatchSingles<false>(window, step, 0.0f, start);
      for (float origin : origins) expectLanesMatchSingles<true>(window, step, origin, start);
    }
  }
}

}  // namespace
