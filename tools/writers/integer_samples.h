// The integers a file of 16 or 24 bits holds for the module's signal values.
#pragma once

#include <cstdint>

// The integer sample that the module's reader turns back into this signal value, for a
// file of `bits` (16 or 24) bits: the nearest to the value divided by the reader's scale,
// clipped to the range of the width.
int32_t integerSample(float value, int bits);

// A block of two channels into the bytes of 2 * length samples, interleaved, each of
// bits / 8 bytes, least significant first, as a WAVE file's data holds them.
void packLittleEndian(const float* left, const float* right, int32_t length, int bits,
                      unsigned char* bytes);
