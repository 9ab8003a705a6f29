// Steady play: samples whose inputs repeat those of a sample that played, so only the
// position moves. The loop inside the window runs with everything in registers, and plays
// the samples that surely pass their tests two at a time in SSE2 lanes.
#pragma once

#include <cstdint>

#include "play_rules.h"
#include "playback_module.h"
#include "sample_window.h"
#include "sse2.h"
#include "steady_run.h"

namespace playback {

// The rest of sample k of a clear run once its frame is in the output slots. A clear run
// starts only from a position the window holds and moves by a finite step (surelyShortOf
// gives no samples for a step that is no number or infinite), so the File Pos output is a
// finite number here without the test that writeOutputs makes.
inline void advanceSample(const BlockBuffers& b, double step, double scale, float length, int32_t k,
                          double& p) {
  p += step;
  b.posOut[k] = static_cast<float>(scale * p);
  b.lengthOut[k] = length;
}

// The rest of a sample that was fetched with its tests: the seam gain first under Repeat,
// then the outputs, whose position a step or a wrap target that is no number can make so.
template <bool kRepeat>
inline void finishSample(const RepeatRange& range, const BlockBuffers& b, double step, double scale,
                         float length, int32_t k, double& p) {
  if constexpr (kRepeat) applySeamGain(static_cast<float>(p), range, b.left[k], b.right[k]);
  p += step;
  writeOutputs(b, k, scale, p, length);
}

// One sample of a clear run with the seam gain from `origin` throughout (kGain) or none.
template <bool kGain>
inline void clearSample(const WindowView& window, const BlockBuffers& b, double step, double scale,
                        float length, float origin, int32_t k, double& p) {
  if constexpr (kGain) {
    window.fetchScaled(p, seamGain(static_cast<float>(p), origin), b.left[k], b.right[k]);
  } else {
    window.fetch(p, b.left[k], b.right[k]);
  }
  advanceSample(b, step, scale, length, k, p);
}

// Samples k and k + 1 side by side: each lane goes through the very operations, in the same
// order, that clearSample gives its sample, and the outputs of both go out in one store
// per buffer.
template <bool kGain>
inline void clearPair(const WindowView& window, const BlockBuffers& b, double step, double scale,
                      float length, float origin, int32_t k, double& p) {
  const double next = p + step;
  const double after = next + step;
  const __m128d at = _mm_set_pd(next, p);
  const __m128d offset = _mm_sub_pd(at, _mm_set1_pd(window.first));
  const __m128i slots = _mm_cvttpd_epi32(offset);
  const __m128d fraction = _mm_sub_pd(offset, _mm_cvtepi32_pd(slots));
  __m128 first =
      interpolatePair(window.left, window.right, _mm_cvtsi128_si32(slots), _mm_cvtsd_f64(fraction));
  __m128 second =
      interpolatePair(window.left, window.right, _mm_cvtsi128_si32(_mm_shuffle_epi32(slots, 1)),
                      _mm_cvtsd_f64(_mm_unpackhi_pd(fraction, fraction)));
  if constexpr (kGain) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 distance =
        _mm_and_ps(_mm_sub_ps(_mm_cvtpd_ps(at), _mm_set1_ps(origin)), magnitude);
    const __m128 gain =
        _mm_add_ps(_mm_set1_ps(kSeamFloor), _mm_mul_ps(_mm_set1_ps(kSeamSlope), distance));
    first = _mm_mul_ps(first, _mm_shuffle_ps(gain, gain, 0x00));
    second = _mm_mul_ps(second, _mm_shuffle_ps(gain, gain, 0x55));
  }
  const __m128 channels = _mm_unpacklo_ps(first, second);  // l(k), l(k+1), r(k), r(k+1)
  _mm_storel_pi(reinterpret_cast<__m64*>(b.left + k), channels);
  _mm_storeh_pi(reinterpret_cast<__m64*>(b.right + k), channels);
  const __m128 positions = _mm_cvtpd_ps(_mm_mul_pd(_mm_set1_pd(scale), _mm_set_pd(after, next)));
  _mm_storel_pi(reinterpret_cast<__m64*>(b.posOut + k), positions);
  _mm_storel_pi(reinterpret_cast<__m64*>(b.lengthOut + k), _mm_set1_ps(length));
  p = after;
}

// Samples [i, end) of a clear run. Inline and with the buffers' view by value, so that all of
// it stays in registers in the loop that calls it: no store to the outputs can alias a copy.
template <bool kGain>
[[gnu::always_inline]] inline void playClearRun(const WindowView window, const BlockBuffers b,
                                                double step, double scale, float length,
                                                float origin, int32_t i, int32_t end, double& p) {
  for (; i + 1 < end; i += 2) clearPair<kGain>(window, b, step, scale, length, origin, i, p);
  for (; i < end; ++i) clearSample<kGain>(window, b, step, scale, length, origin, i, p);
}

// Plays samples from i on while the window holds the position, up to end, and answers the
// first it did not play: one whose position the window does not hold (wrapped already
// under Repeat), or, in plain play, one past the range, which sets end to it. Kept out of
// line and free of calls, with everything in locals that no store to the outputs can
// alias, so that it all stays in registers. The sample before played, so its position lay
// in the range, and positions move only toward the far end (or stay, or turn NaN). After each
// sample that passed its tests, the samples that are sure to pass them too (short of the window's
// edge, the range's end or the seam) play without them.
template <bool kRepeat, bool kForwardStep>
[[gnu::noinline]] int32_t playInWindow(const PlayState& s, const PlaySettings& f,
                                       const BlockBuffers& buffers, const WindowView window,
                                       double posScale, double& position, int32_t i, int32_t& end) {
  const BlockBuffers b = buffers;
  const RepeatRange range = repeatRange(s, f);
  const double step = s.increment;
  const double startPos = s.startPos;
  const double endPos = s.endPos;
  const double farEnd = kForwardStep ? endPos : startPos;
  const double scale = posScale;
  const float length = s.playLength;
  const int32_t stop = end;
  // The edge no sample may reach without its tests: the window's, and the range's end in
  // plain play or the seam ahead under Repeat (only where the seam lies ahead of the play).
  double edge = kForwardStep ? window.end : window.first;
  bool skipsTests = true;
  if constexpr (kRepeat) {
    skipsTests = f.direction == (kForwardStep ? kForward : kReverse);
    const double seam = kForwardStep ? range.end : range.first;
    edge = kForwardStep ? (seam < edge ? seam : edge) : (seam > edge ? seam : edge);
  } else {
    edge = kForwardStep ? (farEnd < edge ? farEnd : edge) : (farEnd > edge ? farEnd : edge);
  }
  double p = position;
  const auto play = [&](int32_t k) {
    window.fetch(p, b.left[k], b.right[k]);
    finishSample<kRepeat>(range, b, step, scale, length, k, p);
  };
  while (i < stop) {
    if constexpr (kRepeat) {
      // This sample's File Pos, as takeSample would take it: prevFilePos may be 0 where
      // the input is -0, and the target keeps the sign.
      wrapIntoRange(f, range, b.filePos[i], p);
    } else if (!inRange<false>(p, startPos, endPos)) {
      end = i;
      break;
    }
    if (!window.holds(p)) break;
    play(i++);
    if (!skipsTests) continue;
    const int32_t sure = i + surelyShortOf<kForwardStep>(p, step, edge, stop - i);
    if constexpr (kRepeat) {
      // The gain's tests come out the same over a clear run: each run plays without them.
      while (i < sure) {
        const ClearRun run = clearRun<kForwardStep>(p, step, range, sure - i);
        if (run.count == 0) {
          play(i++);
          continue;
        }
        const int32_t runEnd = i + run.count;
        if (run.applies) {
          playClearRun<true>(window, b, step, scale, length, run.origin, i, runEnd, p);
        } else {
          playClearRun<false>(window, b, step, scale, length, 0.0f, i, runEnd, p);
        }
        i = runEnd;
      }
    } else {
      playClearRun<false>(window, b, step, scale, length, 0.0f, i, sure, p);
      i = sure;
    }
  }
  position = p;
  return i;
}

}  // namespace playback

// Samples [from, end) repeat the inputs of a sample that played: only the position moves,
// so this is the hot path. The loop inside the window does the work; a fetch outside it
// takes one sample here and refills. Stops where plain play leaves its range; answers where.
// Inline in the block's loop, its one caller, which then keeps the state in registers
// across it rather than passing it through memory.
template <bool kRepeat>
[[gnu::always_inline]] inline int32_t PlaybackModule::playSteady(PlayState& s,
                                                                 const PlaySettings& f,
                                                                 const playback::BlockBuffers& b,
                                                                 int32_t from, int32_t end) {
  const bool forward = s.increment > 0.0f;
  const auto inWindow =
      forward ? &playback::playInWindow<kRepeat, true> : &playback::playInWindow<kRepeat, false>;
  const playback::RepeatRange range = playback::repeatRange(s, f);
  double position = s.playPos;
  bool fromWindow = false;  // idleCount is 0 after a frame from the window
  int32_t i = from;
  while (i < end) {
    const int32_t next = inWindow(s, f, b, window.view(), window.posScale, position, i, end);
    fromWindow = fromWindow || next > i;
    i = next;
    if (i == end) break;
    if (fromWindow) playback::countFetch(s, playback::Fetched::kFrame);
    fromWindow = false;
    playback::countFetch(s, window.fetchOutside(position, forward, b.left[i], b.right[i]));
    // posScale is read afresh: a refill that fails lowers the frame count and with it the scale.
    playback::finishSample<kRepeat>(range, b, s.increment, window.posScale, s.playLength, i++,
                                    position);
  }
  if (fromWindow) playback::countFetch(s, playback::Fetched::kFrame);
  s.playPos = position;
  return i;
}
