// What the reader keeps to itself, for the tests that check what its walk and its decoder
// left behind: inside(wave).dataStart and the like, read as the reader holds them now.
#pragma once

#include <cstdint>
#include <memory>

#include "wave_file.h"

struct WaveFileInternals {
  explicit WaveFileInternals(const WaveFile& w)
      : readHandle(w.readHandle),
        sampler(w.sampler),
        smplSize(w.smplSize),
        dataSize(w.dataSize),
        buffer(w.buffer),
        bufferBytes(w.bufferBytes),
        dataStart(w.dataStart),
        dataEnd(w.dataEnd),
        mode(w.mode),
        readFrames(w.readFrames) {}
  const std::unique_ptr<platform::File>& readHandle;
  const uint8_t* sampler;
  const int32_t& smplSize;
  const int32_t& dataSize;
  const std::unique_ptr<uint8_t[]>& buffer;
  const int32_t& bufferBytes;
  const int32_t& dataStart;
  const int32_t& dataEnd;
  const int32_t& mode;
  const WaveFile::Decoder& readFrames;
};

inline WaveFileInternals inside(const WaveFile& wave) { return WaveFileInternals(wave); }
