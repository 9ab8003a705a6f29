// The Pitch values the module takes, in volts: below the lowest its table lookup lands before
// the table's first entry (one step of 10/256 V under -10 V), at the top and above past its
// last. Neither end is taken itself.
#pragma once

constexpr double kLowestPitchVolts = -10.0 - 10.0 / 256.0;
constexpr double kTopPitchVolts = 10.0;

constexpr bool pitchTaken(double volts) {
  return volts > kLowestPitchVolts && volts < kTopPitchVolts;
}
