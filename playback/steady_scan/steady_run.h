// Runs of samples whose six inputs repeat the sample before. On such a sample the range,
// rewind, gate and pitch steps change nothing once the sample before has played, so the
// play loops skip them; finding where a run ends costs a fraction of doing them.
#pragma once

#include <cmath>
#include <cstdint>

#include "block_buffers.h"
#include "sse2.h"

namespace playback {

// The first sample in [from, end) whose inputs are not all the same as those of the sample
// before it, or end. `from` is at least 1. The same means equal (so NaN never is) and of the
// same bits: 0 and -0 compare equal, yet a range end or a target taken from them keeps the
// sign, which can reach the outputs.
inline int32_t steadyUntil(const BlockBuffers& b, int32_t from, int32_t end) {
  const float* const inputs[] = {b.gate, b.rewind, b.filePos, b.startAdj, b.endAdj, b.pitch};
  int32_t i = from;
  // A run of samples each the same as the one before is a run with the bits of sample
  // from - 1, as long as that sample holds no NaN; so each sample is compared with those
  // bits alone, four at a time, the last four ending at `end` and overlapping samples
  // already found steady.
  bool numbers = true;
  for (const float* input : inputs) numbers = numbers && input[from - 1] == input[from - 1];
  if (numbers && end - from >= 4) {
    const auto bitsOf = [from](const float* input) {
      return _mm_castps_si128(_mm_set1_ps(input[from - 1]));
    };
    const __m128i gate = bitsOf(b.gate), rewind = bitsOf(b.rewind), filePos = bitsOf(b.filePos),
                  startAdj = bitsOf(b.startAdj), endAdj = bitsOf(b.endAdj), pitch = bitsOf(b.pitch);
    for (;; i += 4) {
      const int32_t at = i < end - 4 ? i : end - 4;
      const auto same = [at](const float* input, __m128i bits) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input + at)), bits);
      };
      const __m128i all = _mm_and_si128(
          _mm_and_si128(_mm_and_si128(same(b.gate, gate), same(b.rewind, rewind)),
                        _mm_and_si128(same(b.filePos, filePos), same(b.startAdj, startAdj))),
          _mm_and_si128(same(b.endAdj, endAdj), same(b.pitch, pitch)));
      const int mask = _mm_movemask_ps(_mm_castsi128_ps(all));
      if (mask != 0xF) return at + __builtin_ctz(static_cast<unsigned>(~mask));
      if (at == end - 4) return end;
    }
  }
  for (; i < end; ++i) {
    for (const float* input : inputs) {
      if (!(input[i] == input[i - 1]) || std::signbit(input[i]) != std::signbit(input[i - 1])) {
        return i;
      }
    }
  }
  return end;
}

}  // namespace playback
