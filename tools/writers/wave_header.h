// The header of the WAVE files the render writes: two channels of 32-bit float, 16- or 24-bit
// integer samples, in a RIFF WAVE file or, where the data would not fit its 32-bit sizes, in
// RF64, the WAVE file with 64-bit sizes in a ds64 chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "sample_format.h"

class WaveHeader {
 public:
  // The container follows the frames the render is to write; the header keeps it whatever
  // frames its bytes are later asked for.
  WaveHeader(SampleFormat format, int sampleRate, int64_t frames);

  // The header of a file that holds `frames` frames, the data chunk's size field last: the
  // samples follow it.
  std::vector<uint8_t> bytes(int64_t frames) const;
  int frameBytes() const { return frameBytes_; }
  bool isRf64() const { return rf64_; }

  // The most data a RIFF WAVE file is written with: its sizes are 32 bits, and they count
  // the header too.
  static constexpr int64_t kLargestRiffData = 0xFFFFFFFFLL - 4096;

 private:
  SampleFormat format_;
  int sampleRate_;
  int frameBytes_;
  bool rf64_;
};
