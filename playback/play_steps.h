// The per-sample steps of the play loops that need nothing but the loop's own state.
// The state lives in locals for the block: stores into the host's float buffers could
// otherwise alias the module's float fields and force a reload on every sample.
#pragma once

#include <cmath>
#include <cstdint>

#include "pitch_table.h"

namespace playback {

constexpr int16_t kForward = 0;
constexpr int16_t kReverse = 1;
constexpr int16_t kRewindToFilePos = 1;
constexpr int16_t kGateFollowsLevel = 0;
// The dip at the repeat seams: 0.75 at the seam, rising by this much per frame away.
constexpr float kSeamFrames = 1000.0f;
constexpr float kSeamFloor = 0.75f;
constexpr float kSeamSlope = 0.00025f;

struct BlockState {
  // Fixed for the block.
  float lastFrame;
  float rateRatio;
  float hostRate;
  float loopStart;
  float loopEnd;
  int16_t rewindMode;
  int16_t direction;
  int16_t gateMode;
  int16_t useFileLoop;
  // Carried from sample to sample.
  double playPos;
  float startPos;
  float endPos;
  float playLength;
  float lengthScale;
  float increment;
  float prevRewind;
  float prevGate;
  float prevFilePos;
  float prevPitch;
  bool playing;
};

// Start Adj and End Adj span the file; only the outer ends are clamped, so the range may
// be empty or reversed, which then plays nothing.
inline void takeRange(BlockState& s, float startAdj, float endAdj) {
  s.startPos = startAdj * s.lastFrame;
  if (s.startPos < 0.0f) s.startPos = 0.0f;
  s.endPos = endAdj * s.lastFrame;
  if (s.endPos > s.lastFrame) s.endPos = s.lastFrame;
  s.playLength = (s.endPos - s.startPos) * s.lengthScale;
}

// Rewinds on a step away from exactly zero, whichever its sign.
inline void takeRewind(BlockState& s, float rewind, float filePos) {
  if (rewind != 0.0f && s.prevRewind == 0.0f) {
    s.playPos = s.startPos;
    if (s.rewindMode == kRewindToFilePos) {
      s.playPos = filePos * s.lastFrame;
    } else if (s.direction == kReverse) {
      s.playPos = s.endPos;
    }
  }
  s.prevRewind = rewind;
}

// Off/On plays while the gate is non-zero (negative included); Trigger starts on an edge
// and leaves stopping to the loop.
inline void takeGate(BlockState& s, float gate) {
  const bool followsLevel = s.gateMode == kGateFollowsLevel;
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
inline void lookupPitch(BlockState& s, float pitch, const float* table) {
  if (pitch == s.prevPitch) return;
  s.prevPitch = pitch;
  const float x = (pitch + 1.0f) * static_cast<float>(kPitchStepsPerUnit);
  if (!(x > -1.0f && x < static_cast<float>(kPitchTableSize - 1))) return;
  const auto i = static_cast<int32_t>(x);
  const float fraction = x - static_cast<float>(i);
  const float factor = table[i] + (table[i + 1] - table[i]) * fraction;
  s.increment = factor * s.rateRatio;
  // From the speed before the sign goes on, so Play Length reads positive both ways.
  s.lengthScale = 100.0f / (s.increment * s.hostRate);
  s.playLength = (s.endPos - s.startPos) * s.lengthScale;
  if (s.direction == kReverse) s.increment = -s.increment;
}

struct RepeatRange {
  float first;
  float end;
};

inline RepeatRange repeatRange(const BlockState& s) {
  if (s.useFileLoop != 0) return {s.loopStart, s.loopEnd};
  return {s.startPos, s.endPos};
}

// Only the side ahead of the direction of play is tested; the overshoot is dropped.
inline void wrapIntoRange(const BlockState& s, const RepeatRange& range, float filePos,
                          double& position) {
  const bool wraps = s.direction == kForward   ? position >= range.end
                     : s.direction == kReverse ? position <= range.first
                                               : false;
  if (!wraps) return;
  if (s.rewindMode == kRewindToFilePos && s.useFileLoop == 0) {
    position = s.lastFrame * filePos;
  } else {
    position = s.direction == kForward ? range.first : range.end;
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
