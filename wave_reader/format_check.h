// Whether a fmt body describes a format the decoders play.
#pragma once

#include <cstdint>

#include "wave_format.h"

// Bytes per sample (2 or 3) of an accepted format, 0 for one that is refused.
int32_t acceptedSampleBytes(const uint8_t (&format)[FORMAT_BYTES]);
