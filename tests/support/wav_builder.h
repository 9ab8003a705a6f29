// Builds WAVE files byte by byte for tests: chunks of any id, size and order, with or without
// the pad byte after an odd body, and stated sizes that differ from the bytes that follow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_access_memory.h"

using Bytes = std::vector<uint8_t>;

class WavBuilder {
 public:
  // Starts with "RIFF", a size of 0 (never consulted) and "WAVE".
  WavBuilder();

  // A chunk with this body; an odd body is followed by a 0 pad byte unless `pad` is false.
  WavBuilder& chunk(const char* id, const Bytes& body, bool pad = true);
  // A chunk header stating `size`, followed by `body`, whatever its length.
  WavBuilder& chunkStating(const char* id, uint32_t size, const Bytes& body);
  WavBuilder& raw(const Bytes& bytes);
  WavBuilder& fmt(int channels, int bits) { return chunk("fmt ", pcmFormat(channels, bits)); }
  WavBuilder& data(const Bytes& body, bool pad = true) { return chunk("data", body, pad); }

  const Bytes& bytes() const { return bytes_; }
  // The bytes with the RIFF size filled in, for readers other than ours, which check it.
  Bytes sized() const;
  std::unique_ptr<platform::MemoryFile> file() const;

  // The 16-byte PCM fmt body, or the 40-byte WAVE_FORMAT_EXTENSIBLE one with `validBits`.
  static Bytes pcmFormat(int channels, int bits, int rate = 44100, int blockAlign = -1);
  static Bytes extensibleFormat(int channels, int bits, int validBits, bool pcmGuid = true);
  // A smpl body with `loops` loops, the first from `start` to `end`, of `size` bytes.
  static Bytes sampler(int32_t loops, uint32_t start, uint32_t end, size_t size = 60);
  static Bytes zeros(size_t count) { return Bytes(count, 0); }

 private:
  Bytes bytes_;
};

void putLe16(Bytes& out, uint32_t value);
void putLe32(Bytes& out, uint32_t value);
void putLe24(Bytes& out, uint32_t value);
