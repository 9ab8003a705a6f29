// The sample window's hot path. Steady play spends nearly every sample here, so it is
// inline in the loops; a position outside the window goes out of line.
#pragma once

#include "playback_module.h"

// Slot k holds frame windowFirst + k; the slot after it is the right-hand neighbour.
inline void PlaybackModule::interpolateSlot(int32_t slot, double fraction, float& left,
                                            float& right) const {
  left = static_cast<float>(leftBuffer[slot] + (leftBuffer[slot + 1] - leftBuffer[slot]) * fraction);
  right =
      static_cast<float>(rightBuffer[slot] + (rightBuffer[slot + 1] - rightBuffer[slot]) * fraction);
}

// The window covers at most 1023 positions, so an in-window slot and its neighbour are
// always inside the buffers; an empty window (after a load) never passes the test.
inline void PlaybackModule::fetchAt(double position, bool forward, float& left, float& right) {
  if (position >= windowFirst && position < windowEnd) {
    const double offset = position - windowFirst;
    const auto slot = static_cast<int32_t>(offset);
    interpolateSlot(slot, offset - slot, left, right);
    idleCount = 0;
    return;
  }
  fetchOutsideWindow(position, forward, left, right);
}
