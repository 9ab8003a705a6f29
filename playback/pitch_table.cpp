#include "pitch_table.h"

#include <cmath>

void fillPitchTable(float* table) {
  for (int32_t i = 0; i < kPitchTableSize; ++i) {
    const double octaves = (i * (1.0 / kPitchStepsPerUnit) - 1.0) * 10.0 - 5.0;
    table[i] = static_cast<float>(std::pow(2.0, octaves));
  }
}
