// The steps that only the per-sample loop takes: a steady run repeats the inputs of the
// sample before, over which these change nothing.
#pragma once

#include <cstdint>

#include "pitch_table.h"
#include "play_rules.h"

namespace playback {

// Start Adj and End Adj span the file; only the outer ends are clamped, so the range may
// be empty or reversed, which then plays nothing.
inline void takeRange(PlayState& s, const PlaySettings& f, float startAdj, float endAdj) {
  s.startPos = startAdj * f.lastFrame;
  if (s.startPos < 0.0f) s.startPos = 0.0f;
  s.endPos = endAdj * f.lastFrame;
  if (s.endPos > f.lastFrame) s.endPos = f.lastFrame;
  s.playLength = lengthOf(s);
}

// Rewinds on a step away from exactly zero, whichever its sign.
inline void takeRewind(PlayState& s, const PlaySettings& f, float rewind, float filePos) {
  if (rewind != 0.0f && s.prevRewind == 0.0f) {
    s.playPos = s.startPos;
    if (f.rewindMode == kRewindToFilePos) {
      s.playPos = filePos * f.lastFrame;
    } else if (f.direction == kReverse) {
      s.playPos = s.endPos;
    }
  }
  s.prevRewind = rewind;
}

// Off/On plays while the gate is non-zero (negative included); Trigger starts on an edge
// and leaves stopping to the loop.
inline void takeGate(PlayState& s, const PlaySettings& f, float gate) {
  const bool followsLevel = f.gateMode == kGateFollowsLevel;
  if (gate != 0.0f) {
    if (s.prevGate == 0.0f || followsLevel) s.playing = true;
  } else if (followsLevel) {
    s.playing = false;
  }
  s.prevGate = gate;
}

// Where a Pitch falls in the table, in entries.
inline float pitchIndex(float pitch) {
  return (pitch + 1.0f) * static_cast<float>(kPitchStepsPerUnit);
}

// The index is checked in floating point before truncation, so NaN, infinities and huge
// values keep the previous step instead of indexing wildly; x in (-1, 0) truncates to 0 and
// extrapolates below the table's first entry.
inline bool inPitchTable(float x) {
  return x > -1.0f && x < static_cast<float>(kPitchTableSize - 1);
}

// Runs only when Pitch moves.
inline void lookupPitch(PlayState& s, const PlaySettings& f, float pitch, const float* table) {
  if (pitch == s.prevPitch) return;
  s.prevPitch = pitch;
  const float x = pitchIndex(pitch);
  if (!inPitchTable(x)) return;
  const auto i = static_cast<int32_t>(x);
  const float fraction = x - static_cast<float>(i);
  const float factor = table[i] + (table[i + 1] - table[i]) * fraction;
  s.increment = factor * f.rateRatio;
  // From the speed before the sign goes on, so Play Length reads positive both ways.
  s.lengthScale = 100.0f / (s.increment * f.hostRate);
  s.playLength = lengthOf(s);
  if (f.direction == kReverse) s.increment = -s.increment;
}

}  // namespace playback
