// Whether a fmt body describes a format the decoders play, and if not, why.
#pragma once

#include <cstdint>

#include "wave_format.h"

enum class FormatProblem {
  None,
  NotPcm,         // a format tag other than PCM
  NotPcmSubtype,  // WAVE_FORMAT_EXTENSIBLE with another subformat than PCM
  ValidBits,      // WAVE_FORMAT_EXTENSIBLE with fewer valid bits than the samples have
  Channels,       // neither mono nor stereo
  SampleBits,     // neither 16 nor 24 bits a sample
  SampleRate,     // 0 or negative
  BlockAlign,     // frames too narrow for their samples, or not whole slots per channel
};

// The first reason, in the order above, why the decoders cannot play the format.
FormatProblem formatProblem(const uint8_t (&format)[FORMAT_BYTES]);

// Bytes per sample (2 or 3) of an accepted format, 0 for one that is refused.
int32_t acceptedSampleBytes(const uint8_t (&format)[FORMAT_BYTES]);
