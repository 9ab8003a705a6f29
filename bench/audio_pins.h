// The module's audio pins as the benchmarks' hosts find them by name, and the order in which
// they lay out one block's buffers: the six inputs, then the four outputs.
#pragma once

#include <cstdint>

#include "module_abi.h"

namespace bench {

struct NamedPin {
  const char* name;
  int32_t direction;
};

constexpr NamedPin kAudioPins[] = {{"Gate", PIN_INPUT},      {"Rewind", PIN_INPUT},
                                   {"File Pos", PIN_INPUT},  {"Start Adj", PIN_INPUT},
                                   {"End Adj", PIN_INPUT},   {"Pitch", PIN_INPUT},
                                   {"Output L", PIN_OUTPUT}, {"Output R", PIN_OUTPUT},
                                   {"File Pos", PIN_OUTPUT}, {"Play Length (ms)", PIN_OUTPUT}};
enum : int32_t { kGate, kRewind, kFilePos, kStartAdj, kEndAdj, kPitch, kInputs };
enum : int32_t { kOutputL = kInputs, kOutputR, kFilePosOut, kPlayLengthOut, kAudioPinCount };
static_assert(sizeof kAudioPins / sizeof kAudioPins[0] == kAudioPinCount, "a row per buffer");

}  // namespace bench
