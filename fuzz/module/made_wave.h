// A WAVE file made from a few bytes of an input, so that a short input can offer a file that
// takes many refills, in slots of any width up to 65,535 bytes, with a loop or without, and
// ending as files do: on its last frame, with its data stated past the end, cut inside the
// last frame, or with a chunk after the data. The frames follow a pattern the bytes choose.
//
// Parameters, kMadeFileBytes of them: the form (bits: stereo, 24-bit, extensible format, a
// loop, then two for the ending and two for the pattern), the slot's width beyond its samples
// (16 bits), the frame count (24 bits), the sample rate's index, the pattern's seed, and the
// loop's start and end (16 bits each, in 32768ths of the frame count, so up to twice past it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

enum class Ending { kOnLastFrame, kStatedPastEnd, kCutInLastFrame, kChunkAfter };
enum class Pattern { kRamp, kNoise, kExtremes, kSilence };

struct MadeWave {
  int32_t channels;
  int32_t bits;
  bool extensible;
  bool loops;
  Ending ending;
  Pattern pattern;
  int32_t blockAlign;
  int32_t frames;
  int32_t sampleRate;
  uint8_t seed;
  int32_t loopStart;
  int32_t loopEnd;
};

// Bytes past `size` read as zeros.
MadeWave madeWaveFrom(const uint8_t* bytes, size_t size);
// Sample `channel` of frame `frame` of the pattern, in the full signed range of its bits.
int32_t madeSample(const MadeWave& wave, int32_t frame, int32_t channel);
// Writes the file anew; slots of 4 KiB and more are written as their samples alone, so a
// file system that keeps holes spends a page per frame on them, not the whole slot.
void writeMadeWave(const MadeWave& wave, const std::filesystem::path& path);
