// The frames around the play position, and the file they come from: up to 1024 consecutive
// frames per channel, refilled with one seek and one read when the position leaves them.
// Steady play spends nearly every sample in the window, so that path is inline; a position
// outside it goes out of line.
#pragma once

#include <cstdint>
#include <memory>

#include "sse2.h"

class WaveFile;

constexpr int32_t kWindowFrames = 1024;

namespace playback {

// Slot k holds frame windowFirst + k; the slot after it is the right-hand neighbour. Each
// channel is a + (b - a) * fraction, the difference in float and the rest in double. Both
// channels go through the same operations side by side in one register, left in the lowest
// lane and right in the next, at half the conversions of one channel at a time.
inline __m128 interpolatePair(const float* leftSlots, const float* rightSlots, int32_t slot,
                              double fraction) {
  const auto pairAt = [slot](const float* slots) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(slots + slot)));
  };
  const __m128 leftPair = pairAt(leftSlots);
  const __m128 rightPair = pairAt(rightSlots);
  const __m128 both = _mm_unpacklo_ps(leftPair, rightPair);  // a.l, a.r, b.l, b.r
  const __m128 difference = _mm_sub_ps(_mm_movehl_ps(both, both), both);
  const __m128d value =
      _mm_add_pd(_mm_cvtps_pd(both), _mm_mul_pd(_mm_cvtps_pd(difference), _mm_set1_pd(fraction)));
  return _mm_cvtpd_ps(value);
}

inline void storePair(__m128 pair, float& left, float& right) {
  _mm_store_ss(&left, pair);
  _mm_store_ss(&right, _mm_shuffle_ps(pair, pair, 1));
}

// The window as a loop holds it in registers between refills.
struct WindowView {
  double first;
  double end;
  const float* left;
  const float* right;

  bool holds(double position) const { return position >= first && position < end; }
  void fetch(double position, float& outLeft, float& outRight) const {
    const double offset = position - first;
    const auto slot = static_cast<int32_t>(offset);
    storePair(interpolatePair(left, right, slot, offset - slot), outLeft, outRight);
  }
  // The same frame times a gain, as a float product of each channel once it is a float.
  void fetchScaled(double position, float gain, float& outLeft, float& outRight) const {
    const double offset = position - first;
    const auto slot = static_cast<int32_t>(offset);
    const __m128 pair = interpolatePair(left, right, slot, offset - slot);
    storePair(_mm_mul_ps(pair, _mm_set1_ps(gain)), outLeft, outRight);
  }
};

// Whether a position lies in a file of `frameCount` frames, where a fetch finds a frame; NaN
// lies in none. Tested in floating point, which keeps a truncation of it to a frame in range.
inline bool insideFile(double position, int32_t frameCount) {
  return position >= 0.0 && position < frameCount;
}

// What a fetch did besides writing the frame: the loops count idle samples from it, and
// after kShortened read the frame count and posScale afresh.
enum class Fetched : uint8_t {
  kFrame,        // a frame from the file
  kOutsideFile,  // silence: the position lies outside [0, frameCount)
  kShortened,    // silence: a refill read nothing, so the file now ends at the position
};

}  // namespace playback

// Slot windowBase + k of each buffer holds frame windowFirst + k; a position p lies inside
// the window when windowFirst <= p < windowEnd, and frame windowEnd is held too, as the
// neighbour of the positions below it. Only the file load and the refills here change these fields.
// The buffers live inside the instance, beside the state a block reads, so that a block
// touches one stretch of memory rather than an allocation per buffer.
class SampleWindow {
 public:
  SampleWindow();
  ~SampleWindow();
  SampleWindow(const SampleWindow&) = delete;
  SampleWindow& operator=(const SampleWindow&) = delete;

  // The window covers at most 1023 positions, so an in-window slot and its neighbour are
  // always inside the buffers; an empty window (after a load) never holds a position.
  playback::Fetched fetch(double position, bool forward, float& left, float& right) {
    const playback::WindowView window = view();
    if (!window.holds(position)) return fetchOutside(position, forward, left, right);
    window.fetch(position, left, right);
    return playback::Fetched::kFrame;
  }
  // The refilling part of fetch: positions the window does not hold.
  playback::Fetched fetchOutside(double position, bool forward, float& left, float& right);
  playback::WindowView view() const {
    return {static_cast<double>(windowFirst), static_cast<double>(windowEnd),
            leftBuffer + windowBase, rightBuffer + windowBase};
  }
  // Closes the file and empties the window, as every load starts.
  void clear();
  // The frame count of the file just opened, and the File Pos output's scale with it.
  void setFrameCount(int32_t frames);
  // The refills of the file just opened: as many frames as its reader may read at a
  // bounded cost, up to a whole window.
  void takeRefillFrames(int32_t frames);

  int32_t windowFirst = 0;
  int32_t windowEnd = 0;
  int32_t frameCount = 0;
  float posScale = 0.0f;  // 1 / (frameCount - 1): turns a position into the File Pos output
  // The slots a refill fills, 2 to kWindowFrames: fewer for a file whose frames are so wide
  // that a whole window would cost more reads than a refill may make.
  int32_t refillFrames = kWindowFrames;
  // The slot that holds frame windowFirst: 0 but where refills of fewer frames left room
  // below the window to grow into.
  int32_t windowBase = 0;
  // The slot known to hold frame windowEnd, or -1, so that a forward carry-over may reuse
  // it instead of reading it again.
  int32_t heldEdgeSlot = -1;
  std::unique_ptr<WaveFile> waveFile;
  float leftBuffer[kWindowFrames] = {};
  float rightBuffer[kWindowFrames] = {};

 private:
  // What a refill leaves a fetch to interpolate from, or kNotHere where a way of refilling
  // does not apply and another is tried.
  enum class Refilled : uint8_t { kNotHere, kWindow, kAside, kNothing };
  Refilled refillForward(int32_t frame);
  Refilled refillBackward(int32_t frame);
  Refilled growUp(int32_t frame);
  Refilled growDown(int32_t frame);
  Refilled readAside(int32_t frame);

  // A position's frame and its neighbour, read outside the window (see growUp).
  float asideLeft[2] = {};
  float asideRight[2] = {};
  int32_t readIntoWindow(int32_t slot, int32_t frame, int32_t count);
};
