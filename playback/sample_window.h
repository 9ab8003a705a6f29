// The sample window's hot path. Steady play spends nearly every sample here, so it is
// inline in the loops; a position outside the window goes out of line.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "playback_module.h"

namespace playback {

// Slot k holds frame windowFirst + k; the slot after it is the right-hand neighbour. Each
// channel is a + (b - a) * fraction, the difference in float and the rest in double. With
// SSE2 both channels go through the same operations side by side in one register, which
// gives each the very bits the scalar form does at half the conversions.
inline void interpolate(const float* leftSlots, const float* rightSlots, int32_t slot,
                        double fraction, float& left, float& right) {
#if defined(__SSE2__)
  const auto pairAt = [slot](const float* slots) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(slots + slot)));
  };
  const __m128 leftPair = pairAt(leftSlots);
  const __m128 rightPair = pairAt(rightSlots);
  const __m128 both = _mm_unpacklo_ps(leftPair, rightPair);  // a.l, a.r, b.l, b.r
  const __m128 difference = _mm_sub_ps(_mm_movehl_ps(both, both), both);
  const __m128d value =
      _mm_add_pd(_mm_cvtps_pd(both), _mm_mul_pd(_mm_cvtps_pd(difference), _mm_set1_pd(fraction)));
  const __m128 result = _mm_cvtpd_ps(value);
  _mm_store_ss(&left, result);
  _mm_store_ss(&right, _mm_shuffle_ps(result, result, 1));
#else
  left = static_cast<float>(leftSlots[slot] + (leftSlots[slot + 1] - leftSlots[slot]) * fraction);
  right =
      static_cast<float>(rightSlots[slot] + (rightSlots[slot + 1] - rightSlots[slot]) * fraction);
#endif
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
