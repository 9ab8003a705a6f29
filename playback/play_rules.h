// The rules that the per-sample loop and the steady loop both follow: the play test, the
// outputs of a sample, idle counting, the wrap and the seam gain with the points where its
// formula changes, and how far a position surely stays short of an edge. Each is written
// here once; the steady loop's two samples side by side are held to these by a lane test.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "play_state.h"
#include "sample_window.h"
#include "steady_run.h"

namespace playback {

constexpr int16_t kForward = 0;
constexpr int16_t kReverse = 1;
constexpr int16_t kRewindToFilePos = 1;
constexpr int16_t kGateFollowsLevel = 0;
// The dip at the repeat seams: 0.75 at the seam, rising by this much per frame away.
constexpr float kSeamFrames = 1000.0f;
constexpr float kSeamFloor = 0.75f;
constexpr float kSeamSlope = 0.00025f;

// Any choice but the first of the Repeat list repeats.
inline bool repeats(const PlaySettings& f) { return f.repeat != 0; }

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

// Both ends of the range are inclusive. Under Repeat there is no range test.
template <bool kRepeat>
inline bool inRange(double position, double startPos, double endPos) {
  return kRepeat || (startPos <= position && position <= endPos);
}

// The play test: the gate's play state, no change of File Pos, and the range.
template <bool kRepeat>
inline bool plays(const PlayState& s, float filePos) {
  return s.playing && filePos == s.prevFilePos && inRange<kRepeat>(s.playPos, s.startPos, s.endPos);
}

// What the File Pos and Play Length outputs show of a value that is no finite number: 0, as
// they do with no file. A host rate of 0, NaN, infinite or so small that the step overflows,
// or NaN or an infinity on File Pos, Start Adj or End Adj, makes a position or a length so;
// a module downstream would carry it into its own arithmetic. Taken without a branch:
// value - value is 0 for a finite value and NaN for any other.
inline float shown(float value) {
  const __m128 x = _mm_set1_ps(value);
  const __m128 finite = _mm_cmpeq_ss(_mm_sub_ss(x, x), _mm_setzero_ps());
  return _mm_cvtss_f32(_mm_and_ps(finite, x));
}

// Play Length over the range at the current scale, as the output shows it.
inline float lengthOf(const PlayState& s) { return shown((s.endPos - s.startPos) * s.lengthScale); }

// The outputs of sample k besides its frame: the File Pos output from the position after
// the advance, and Play Length, which is shown as it is computed.
inline void writeOutputs(const BlockBuffers& b, int32_t k, double scale, double position,
                         float length) {
  b.posOut[k] = shown(static_cast<float>(scale * position));
  b.lengthOut[k] = length;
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
    // Not "more than 1000 from the end": an end that is no number is within 1000 of nothing.
    if (!(std::fabs(position - range.end) <= kSeamFrames)) origin = range.first;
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

// How many samples from here on surely keep the position short of `edge`, the nearest
// value it must not reach in the direction of play, at most `room`: the position after the
// last of them is short of it too, which keeps one sample in hand beyond what the fetches
// alone would need (the tests after a run catch that position either way). Positions here lie in
// [0, 2^31), where a step rounds by less than 2^-21 frames, so a margin of 2^-20 frames per
// sample covers the rounding of every step; a NaN or a standstill gives none, or all.
template <bool kForwardStep>
inline int32_t surelyShortOf(double position, double step, double edge, int32_t room) {
  const double margin = (room + 1.0) * 0x1p-20;
  const double ahead = kForwardStep ? edge - position - margin : position - edge - margin;
  const double steps = ahead / (kForwardStep ? step : -step);
  if (!(steps >= 1.0)) return 0;
  return steps >= room ? room : static_cast<int32_t>(steps);
}

// A clear run: samples that stay inside the window, the range and the seam, and over which
// the seam gain keeps one formula, so that each plays without its tests. The formula is on
// or off, and if on, the distance from one origin; it changes only where the float position
// crosses 0, 1000 or 1000 frames either side of a seam. A position within `margin` of one
// of those, which covers the rounding of the position to float and of the distance, starts
// no run (count 0). Beyond the margin the float tests all come out as they would in exact
// arithmetic, the same on every sample up to the next such point.
struct ClearRun {
  bool applies = false;
  float origin = 0.0f;
  int32_t count = 0;
};

template <bool kForwardStep>
inline ClearRun clearRun(double position, double step, const RepeatRange& range, int32_t room) {
  const double first = range.first;
  const double end = range.end;
  const double margin = 1.0 + (std::fabs(first) + std::fabs(end) + 2.0 * kSeamFrames) * 0x1p-18;
  if (!(margin < 0x1p32) || !(position == position)) return {};
  // Written out for the six points and without a branch per point: this runs on every block.
  bool clear = true;
  double next = kForwardStep ? HUGE_VAL : -HUGE_VAL;
  const auto take = [&](double point) {
    const double ahead = kForwardStep ? point - position : position - point;
    clear &= std::fabs(ahead) > margin;
    const double bound = kForwardStep ? point - margin : point + margin;
    const double candidate = ahead > 0.0 ? bound : (kForwardStep ? HUGE_VAL : -HUGE_VAL);
    next = kForwardStep ? (candidate < next ? candidate : next)
                        : (candidate > next ? candidate : next);
  };
  take(0.0);
  take(kSeamFrames);
  take(end - kSeamFrames);
  take(end + kSeamFrames);
  take(first - kSeamFrames);
  take(first + kSeamFrames);
  if (!clear) return {};
  ClearRun run;
  run.applies = seamOrigin(static_cast<float>(position), range, run.origin);
  run.count = surelyShortOf<kForwardStep>(position, step, next, room);
  return run;
}

}  // namespace playback
