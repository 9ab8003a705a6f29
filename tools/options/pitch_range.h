// The Pitch values the module takes, in volts, as the host feeds them to the module's own
// table lookup (play_model.h): below the lowest the lookup lands before the table's first
// entry (one step of 10/256 V under -10 V), at the top and above past its last. Neither end
// is taken itself.
#pragma once

#include "input_signal.h"
#include "play_model.h"

inline bool pitchTaken(double volts) { return playback::looksUpPitch(signalOf(volts)); }

// A value the lookup does not take, below the values it takes or above them.
inline bool pitchBelowTaken(double volts) { return volts < 0.0 && !pitchTaken(volts); }
inline bool pitchAboveTaken(double volts) { return volts > 0.0 && !pitchTaken(volts); }

// The lowest value past the table's last entry, in volts: the host feeds a tenth of them.
constexpr double kTopPitchVolts = 10.0 * double{playback::kPitchPastTable};
