/*
 * Computes the pitch factors on the first call and hands out the same array from then on.
 */
#include "pitch_table.h"

#include <array>
#include <cmath>

namespace {

std::array<float, kPitchTableSize> buildPitchTable() {
  std::array<float, kPitchTableSize> table{};
  for (int32_t i = 0; i < kPitchTableSize; ++i) {
    // Entry 512: 512/256 - 1 = 1, times 10 less 5 is 5 octaves, factor 32.
    const double octaves = (i * (1.0 / kPitchStepsPerUnit) - 1.0) * 10.0 - 5.0;
    table[static_cast<size_t>(i)] = static_cast<float>(std::pow(2.0, octaves));
  }
  return table;
}

}  // namespace

const float* pitchTable() {
  static const std::array<float, kPitchTableSize> table = buildPitchTable();
  return table.data();
}
