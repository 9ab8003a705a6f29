// The sample window's hot path. Steady play spends nearly every sample here, so it is
// inline in the loops; a position outside the window goes out of line.
#pragma once

#include "playback_module.h"

namespace playback {

// Slot k holds frame windowFirst + k; the slot after it is the right-hand neighbour.
inline void interpolate(const float* leftSlots, const float* rightSlots, int32_t slot,
                        double fraction, float& left, float& right) {
  left = static_cast<float>(leftSlots[slot] + (leftSlots[slot + 1] - leftSlots[slot]) * fraction);
  right =
      static_cast<float>(rightSlots[slot] + (rightSlots[slot + 1] - rightSlots[slot]) * fraction);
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
