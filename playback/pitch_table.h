// Play-rate factors for the Pitch input: 256 entries per unit of Pitch, spanning
// Pitch -1.0 to +1.0 at 1 V (0.1) per octave, entry 384 (Pitch 0.5) being 1.0.
#pragma once

#include <cstdint>

constexpr int32_t kPitchTableSize = 513;
constexpr int32_t kPitchStepsPerUnit = 256;
// The Pitch of entry 384, at which a file plays at its recorded speed.
constexpr float kRecordedPitch = 0.5f;

// The one table that every instance reads and none owns: built on the first call, under
// that caller's floating-point state, and never changed or freed after it. The language
// makes the build thread-safe, so instances made and closed on several threads at once
// share nothing that changes.
const float* pitchTable();
