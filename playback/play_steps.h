// The per-sample steps of the play loops that need nothing but the loop's own state.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "pitch_table.h"
#include "play_state.h"
#include "sample_window.h"

namespace playback {

constexpr int16_t kForward = 0;
constexpr int16_t kReverse = 1;
constexpr int16_t kRewindToFilePos = 1;
constexpr int16_t kGateFollowsLevel = 0;
// The dip at the repeat seams: 0.75 at the seam, rising by this much per frame away.
constexpr float kSeamFrames = 1000.0f;
constexpr float kSeamFloor = 0.75f;
constexpr float kSeamSlope = 0.00025f;

// A silent output sample; saturates rather than wrap on a host that never stops.
inline void countSilent(PlayState& s) {
  if (s.idleCount < INT32_MAX) ++s.idleCount;
}

// A frame produced resets the count and silence outside the file counts; a refill that
// read nothing leaves it as it was.
inline void countFetch(PlayState& s, Fetched fetched) {
  if (fetched == Fetched::kFrame) {
    s.idleCount = 0;
  } else if (fetched == Fetched::kOutsideFile) {
    countSilent(s);
  }
}

// Start Adj and End Adj span the file; only the outer ends are clamped, so the range may
// be empty or reversed, which then plays nothing.
inline void takeRange(PlayState& s, const PlaySettings& f, float startAdj, float endAdj) {
  s.startPos = startAdj * f.lastFrame;
  if (s.startPos < 0.0f) s.startPos = 0.0f;
  s.endPos = endAdj * f.lastFrame;
  if (s.endPos > f.lastFrame) s.endPos = f.lastFrame;
  s.playLength = (s.endPos - s.startPos) * s.lengthScale;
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

// Runs only when Pitch moves. The index is checked in floating point before truncation,
// so NaN, infinities and huge values keep the previous step instead of indexing wildly;
// x in (-1, 0) truncates to 0 and extrapolates below the table's first entry.
inline void lookupPitch(PlayState& s, const PlaySettings& f, float pitch, const float* table) {
  if (pitch == s.prevPitch) return;
  s.prevPitch = pitch;
  const float x = (pitch + 1.0f) * static_cast<float>(kPitchStepsPerUnit);
  if (!(x > -1.0f && x < static_cast<float>(kPitchTableSize - 1))) return;
  const auto i = static_cast<int32_t>(x);
  const float fraction = x - static_cast<float>(i);
  const float factor = table[i] + (table[i + 1] - table[i]) * fraction;
  s.increment = factor * f.rateRatio;
  // From the speed before the sign goes on, so Play Length reads positive both ways.
  s.lengthScale = 100.0f / (s.increment * f.hostRate);
  s.playLength = (s.endPos - s.startPos) * s.lengthScale;
  if (f.direction == kReverse) s.increment = -s.increment;
}

struct RepeatRange {
  float first;
  float end;
};

inline RepeatRange repeatRange(const PlayState& s, const PlaySettings& f) {
  if (f.useFileLoop != 0) return {f.loopStart, f.loopEnd};
  return {s.startPos, s.endPos};
}

// Only the side ahead of the direction of play is tested; the overshoot is dropped.
inline void wrapIntoRange(const PlaySettings& f, const RepeatRange& range, float filePos,
                          double& position) {
  const bool wraps = f.direction == kForward   ? position >= range.end
                     : f.direction == kReverse ? position <= range.first
                                               : false;
  if (!wraps) return;
  if (f.rewindMode == kRewindToFilePos && f.useFileLoop == 0) {
    position = f.lastFrame * filePos;
  } else {
    position = f.direction == kForward ? range.first : range.end;
  }
}

// The first of frame 0, the repeat end and the repeat start within 1000 frames decides:
// answers whether the gain applies at `position` and sets `origin` to the point its
// distance runs from. Negative positions fetch silence; the gain stays off there, since a
// position of -inf would make it -inf and the silence NaN.
inline bool seamOrigin(float position, const RepeatRange& range, float& origin) {
  if (!(position >= 0.0f)) return false;
  origin = 0.0f;  // position - 0 is position itself, to the bit, for every position >= 0
  if (position > kSeamFrames) {
    origin = range.end;
    if (std::fabs(position - range.end) > kSeamFrames) origin = range.first;
  }
  return std::fabs(position - origin) < kSeamFrames;
}

inline float seamGain(float position, float origin) {
  return kSeamFloor + kSeamSlope * std::fabs(position - origin);
}

inline void applySeamGain(float position, const RepeatRange& range, float& left, float& right) {
  float origin;
  if (!seamOrigin(position, range, origin)) return;
  const float gain = seamGain(position, origin);
  left *= gain;
  right *= gain;
}

}  // namespace playback
