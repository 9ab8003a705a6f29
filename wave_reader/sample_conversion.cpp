/*
 * Turns interleaved little-endian integer samples into separate left and right float arrays.
 * convertFrames picks a table row by sample width, then one of three loops: packed mono, packed
 * stereo, or slots wider than their samples. Each loop takes its sample reader as a template
 * argument, so the reader can be inlined. No state is kept between calls; the caller must supply
 * whole frames and output arrays with room for them.
 */
#include "sample_conversion.h"

#include "byte_order.h"
#include "wave_format.h"

namespace {

// The cast to int16_t restores the sign: bytes FF FF load as 65535 and become -1 before scaling.
inline float sample16(const uint8_t* p) {
  return static_cast<float>(static_cast<int16_t>(loadLe16(p))) * SCALE_16;
}

// Built in the top three bytes so the arithmetic shift back down extends the sign.
inline float sample24(const uint8_t* p) {
  // Bytes FF FF FF give 0xFFFFFF00, which is -256 as signed, and the shift by 8 makes it -1.
  const uint32_t top = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 24);
  return static_cast<float>(static_cast<int32_t>(top) >> 8) * SCALE_24;
}

template <float (*Sample)(const uint8_t*), int Bytes>
void packedStereo(const uint8_t* __restrict bytes, float* __restrict left, float* __restrict right,
                  int32_t frames) {
  for (intptr_t k = 0; k < frames; ++k) {
    left[k] = Sample(bytes + 2 * Bytes * k);
    right[k] = Sample(bytes + 2 * Bytes * k + Bytes);
  }
}

template <float (*Sample)(const uint8_t*), int Bytes>
void packedMono(const uint8_t* __restrict bytes, float* __restrict left, float* __restrict right,
                int32_t frames) {
  intptr_t k = 0;
  // Blocks of four, then the rest singly: of 10 frames, 0 to 7 go here and 8 and 9 below.
  for (; k + 4 <= frames; k += 4) {
    for (int j = 0; j < 4; ++j) {
      const float value = Sample(bytes + Bytes * (k + j));
      left[k + j] = value;
      right[k + j] = value;
    }
  }
  for (; k < frames; ++k) {
    const float value = Sample(bytes + Bytes * k);
    left[k] = value;
    right[k] = value;
  }
}

// Frames whose slots are wider than their samples (24-bit samples in 4-byte slots, as ALSA's
// S24_LE writes them) keep each sample in the low bytes of its slot.
template <float (*Sample)(const uint8_t*)>
void slotted(const FrameLayout& layout, const uint8_t* bytes, float* left, float* right,
             int32_t frames) {
  const int32_t slot = layout.blockAlign / layout.channels;
  // For mono the offset is 0, so both outputs read the same sample.
  const int32_t second = layout.channels == 2 ? slot : 0;
  for (int32_t k = 0; k < frames; ++k) {
    const uint8_t* frame = bytes + static_cast<intptr_t>(layout.blockAlign) * k;
    left[k] = Sample(frame);
    right[k] = Sample(frame + second);
  }
}

using Packed = void (*)(const uint8_t*, float*, float*, int32_t);
using Slotted = void (*)(const FrameLayout&, const uint8_t*, float*, float*, int32_t);

struct Converters {
  Packed mono;
  Packed stereo;
  Slotted wide;
};

// Indexed by sampleBytes - 2.
constexpr Converters kConverters[] = {
    {packedMono<sample16, 2>, packedStereo<sample16, 2>, slotted<sample16>},
    {packedMono<sample24, 3>, packedStereo<sample24, 3>, slotted<sample24>},
};

}  // namespace

void convertFrames(const FrameLayout& layout, const uint8_t* bytes, float* left, float* right,
                   int32_t frames) {
  // sampleBytes must be 2 or 3, as it indexes the two rows directly.
  const Converters& converters = kConverters[layout.sampleBytes - 2];
  // Stereo 24-bit frames of 6 bytes are packed; frames of 8 bytes have 4-byte slots and go to
  // `wide`.
  if (layout.blockAlign != layout.channels * layout.sampleBytes) {
    converters.wide(layout, bytes, left, right, frames);
  } else if (layout.channels == 2) {
    converters.stereo(bytes, left, right, frames);
  } else {
    converters.mono(bytes, left, right, frames);
  }
}
