// The sample window's hot path. Steady play spends nearly every sample here, so it is
// inline in the loops; a position outside the window goes out of line.
#pragma once

#include "playback_module.h"
#include "sse2.h"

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

inline void interpolate(const float* leftSlots, const float* rightSlots, int32_t slot,
                        double fraction, float& left, float& right) {
  storePair(interpolatePair(leftSlots, rightSlots, slot, fraction), left, right);
}

// The same frame times a gain, as a float product of each channel once it is a float.
inline void interpolateScaled(const float* leftSlots, const float* rightSlots, int32_t slot,
                              double fraction, float gain, float& left, float& right) {
  const __m128 pair = interpolatePair(leftSlots, rightSlots, slot, fraction);
  storePair(_mm_mul_ps(pair, _mm_set1_ps(gain)), left, right);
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
    interpolate(left, right, slot, offset - slot, outLeft, outRight);
  }
  void fetchScaled(double position, float gain, float& outLeft, float& outRight) const {
    const double offset = position - first;
    const auto slot = static_cast<int32_t>(offset);
    interpolateScaled(left, right, slot, offset - slot, gain, outLeft, outRight);
  }
};

// The module's window as it stands; taken again after every refill.
inline WindowView windowOf(const PlaybackModule& module) {
  return {static_cast<double>(module.windowFirst), static_cast<double>(module.windowEnd),
          module.leftBuffer, module.rightBuffer};
}

}  // namespace playback

inline void PlaybackModule::interpolateSlot(int32_t slot, double fraction, float& left,
                                            float& right) const {
  playback::interpolate(leftBuffer, rightBuffer, slot, fraction, left, right);
}

// The window covers at most 1023 positions, so an in-window slot and its neighbour are
// always inside the buffers; an empty window (after a load) never holds a position.
inline void PlaybackModule::fetchAt(double position, bool forward, float& left, float& right) {
  const playback::WindowView window = playback::windowOf(*this);
  if (window.holds(position)) {
    window.fetch(position, left, right);
    idleCount = 0;
    return;
  }
  fetchOutsideWindow(position, forward, left, right);
}
