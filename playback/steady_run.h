// Runs of samples whose six inputs repeat the sample before. On such a sample the range,
// rewind, gate and pitch steps change nothing once the sample before has played, so the
// play loops skip them; finding where a run ends costs a fraction of doing them.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace playback {

// The block's ten buffers, each addressed from the block's start offset.
struct BlockBuffers {
  const float* gate;
  const float* rewind;
  const float* filePos;
  const float* startAdj;
  const float* endAdj;
  const float* pitch;
  float* left;
  float* right;
  float* posOut;
  float* lengthOut;
};

// The first sample in [from, end) whose inputs are not all the same as those of the sample
// before it, or end. `from` is at least 1. The same means equal (so NaN never is) and of the
// same bits: 0 and -0 compare equal, yet a range end or a target taken from them keeps the
// sign, which can reach the outputs.
inline int32_t steadyUntil(const BlockBuffers& b, int32_t from, int32_t end) {
  const float* const inputs[] = {b.gate, b.rewind, b.filePos, b.startAdj, b.endAdj, b.pitch};
  int32_t i = from;
#if defined(__SSE2__)
  for (; i + 4 <= end; i += 4) {
    __m128 same = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (const float* input : inputs) {
      const __m128 now = _mm_loadu_ps(input + i);
      const __m128 before = _mm_loadu_ps(input + i - 1);
      const __m128 sameBits =
          _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(now), _mm_castps_si128(before)));
      same = _mm_and_ps(same, _mm_and_ps(_mm_cmpeq_ps(now, before), sameBits));
    }
    const int mask = _mm_movemask_ps(same);
    if (mask != 0xF) return i + __builtin_ctz(static_cast<unsigned>(~mask));
  }
#endif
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
