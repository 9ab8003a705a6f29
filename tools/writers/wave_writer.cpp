/*
 * Streams a stereo render as a WAVE file: header first, then each block packed into a reused
 * buffer and written. The stream's own state carries any failure, so take and finish report it
 * without a flag of their own. The header first states the promised frames; finish, called after
 * the last block, can state the counted ones.
 */
#include "wave_writer.h"

#include <cstring>

#include "byte_order.h"
#include "integer_samples.h"

namespace {

void packFloats(const float* left, const float* right, int32_t length, uint8_t* bytes) {
  for (int32_t i = 0; i < length; ++i) {
    uint32_t bits[2];
    std::memcpy(&bits[0], &left[i], sizeof bits[0]);
    std::memcpy(&bits[1], &right[i], sizeof bits[1]);
    storeLe32(bytes + 8 * i, bits[0]);
    storeLe32(bytes + 8 * i + 4, bits[1]);
  }
}

}  // namespace

WaveWriter::WaveWriter(std::ostream& out, Sizes sizes, int64_t frames, int sampleRate,
                       SampleFormat format)
    : out_(out),
      sizes_(sizes),
      told_(frames),
      format_(format),
      header_(format, sampleRate, frames) {}

bool WaveWriter::writeHeader(int64_t frames) {
  const std::vector<uint8_t> header = header_.bytes(frames);
  out_.write(reinterpret_cast<const char*>(header.data()),
             static_cast<std::streamsize>(header.size()));
  return static_cast<bool>(out_);
}

bool WaveWriter::take(const RenderedBlock& block) {
  if (!started_) {
    started_ = true;
    // started_ is set before this write, so finish does not send a second header after a failed
    // one.
    if (!writeHeader(told_)) return false;
  }
  bytes_.resize(static_cast<size_t>(block.length) * static_cast<size_t>(header_.frameBytes()));
  if (format_ == SampleFormat::Float) {
    packFloats(block.left, block.right, block.length, bytes_.data());
  } else {
    const int bits = format_ == SampleFormat::Pcm16 ? 16 : 24;
    packLittleEndian(block.left, block.right, block.length, bits, bytes_.data());
  }
  out_.write(reinterpret_cast<const char*>(bytes_.data()),
             static_cast<std::streamsize>(bytes_.size()));
  written_ += block.length;
  return static_cast<bool>(out_);
}

bool WaveWriter::finish() {
  if (!started_) {
    started_ = true;
    writeHeader(told_);
  }
  // The new header covers the old one exactly: its length depends on the container and format,
  // fixed at construction, not on the frames. A failed seek marks the stream, so the result below
  // is false.
  if (sizes_ == Sizes::Written && out_ && out_.seekp(0)) writeHeader(written_);
  return static_cast<bool>(out_.flush());
}
