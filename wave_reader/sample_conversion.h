// Conversion of a run of frames, as read from a data chunk, to one float array per channel.
#pragma once

#include <cstdint>

struct FrameLayout {
  int32_t channels;     // 1 or 2
  int32_t sampleBytes;  // 2 or 3
  int32_t blockAlign;   // bytes per frame: channels slots of at least sampleBytes each
};

// Converts `frames` whole frames; a mono frame goes to both arrays.
void convertFrames(const FrameLayout& layout, const uint8_t* bytes, float* left, float* right,
                   int32_t frames);
