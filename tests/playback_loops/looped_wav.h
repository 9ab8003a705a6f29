// A ramp file with a sample loop, for the repeat cases that take the file's own loop.
#pragma once

#include "test_wav.h"

inline TestWav loopedRamp(int32_t frames, int32_t loopStart, int32_t loopEnd,
                          int32_t rate = 44100) {
  TestWav wav = rampWav(frames, 2, 16, rate);
  wav.hasLoop = true;
  wav.loopStart = loopStart;
  wav.loopEnd = loopEnd;
  return wav;
}
