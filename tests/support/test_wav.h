// Writes small PCM WAVE files for tests: interleaved integer samples, an optional
// first sample loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestWav {
  int32_t channels = 2;
  int32_t bits = 16;
  int32_t sampleRate = 44100;
  std::vector<int32_t> samples;  // interleaved, in the integer range of `bits`
  bool hasLoop = false;
  int32_t loopStart = 0;
  int32_t loopEnd = 0;

  std::vector<uint8_t> bytes() const;
  // Writes the file and answers its path.
  std::string writeTo(const std::string& path) const;
};

// A file of `frames` frames whose sample k of channel c is a distinct ramp value.
TestWav rampWav(int32_t frames, int32_t channels = 2, int32_t bits = 16, int32_t rate = 44100);
// A stereo 16-bit ramp whose smpl chunk holds one loop, for repeat over the file's loop.
TestWav loopedRamp(int32_t frames, int32_t loopStart, int32_t loopEnd, int32_t rate = 44100);
// The value rampWav puts at frame k of channel c.
int32_t rampSample(int32_t frame, int32_t channel, int32_t bits);
// The bytes of a stereo 16-bit file of rampWav's samples in frames of `blockAlign` bytes,
// wider than their samples: each frame's left sample at its start, its right one half the
// frame on, 0x55 in between.
std::vector<uint8_t> rampInSlots(int32_t frames, int32_t blockAlign);
// Writes bytes to a file and answers its path.
std::string writeBytes(const std::vector<uint8_t>& bytes, const std::string& path);

// A folder of the tests' own under the system's temporary folder, one for each folder they run in.
std::string testFolder();
// The file of that name in testFolder().
std::string testPath(const std::string& name);
