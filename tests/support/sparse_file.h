// Files on disk far larger than what they hold: a size past 2 or 4 GiB, a few pieces of
// bytes at chosen offsets, and zeros elsewhere that the file system never stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SparsePiece {
  int64_t offset;
  std::vector<uint8_t> bytes;
};

// Writes the file anew; false if the system refuses the size or a piece.
bool writeSparseFile(const std::string& path, int64_t size, const std::vector<SparsePiece>& pieces);

// A stereo 16-bit WAVE file of `size` bytes whose data chunk states the streaming placeholder
// size, 0xFFFFFFFF, and so runs on to the end of the file, past 2^31 bytes. The reader sees
// the frames that lie wholly before offset 2^31 - 1: the last `rampFrames` of them hold
// rampSample(k, channel, 16) for k from 0, and the bytes after them, up to 2^31 + 4095, hold
// 0x7F, so that a read that took any of them would show.
struct LargeWav {
  int32_t frames;     // the frames before offset 2^31 - 1
  int32_t firstRamp;  // the frame that holds ramp frame 0
};
constexpr int32_t kLargeWavDataStart = 44;
bool writeLargeWav(const std::string& path, int64_t size, int32_t rampFrames, LargeWav& wav);
