/*
 * Expands twelve parameter bytes into the description of a WAVE file and writes that file to disk.
 * madeWaveFrom brings the parameters into range, and writeMadeWave relies on those ranges for its
 * sizes and divisions. It builds the chunks before the samples in memory, streams or seeks through
 * the frames, adds any chunk that follows, and sets the final length last. Samples come from a
 * pure function of frame and channel, so the expected value of any frame can be computed without
 * reading the file.
 */
#include "made_wave.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

constexpr int32_t kMostFrames = 1 << 17;
// What writing one file may cost: bytes written, where a slot of kHoleFrom bytes or more
// counts as that many (the page its samples touch). 1,024 frames of 65,535-byte slots, or
// 4,088 of 1,026, both several refills.
constexpr int64_t kMostWrittenBytes = int64_t{1} << 22;
constexpr int32_t kHoleFrom = 4096;
constexpr int32_t kMostBlockAlign = 0xFFFF;
constexpr int32_t kLoopScale = 1 << 15;
constexpr int32_t kLargestStatedSize = 0x7FFFFF00;
const int32_t kSampleRates[] = {44100, 48000, 22050, 96000, 8000, 1, 0x7FFFFFFF, 0};
const uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

using Bytes = std::vector<uint8_t>;

void put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putTag(Bytes& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void putFormat(Bytes& out, const MadeWave& w) {
  putTag(out, "fmt ");
  put(out, w.extensible ? 40 : 16, 4);
  put(out, w.extensible ? 0xFFFE : 1, 2);
  put(out, static_cast<uint32_t>(w.channels), 2);
  put(out, static_cast<uint32_t>(w.sampleRate), 4);
  // Multiplied unsigned, so that the largest rate with a wide frame wraps instead of overflowing a
  // signed integer.
  put(out, static_cast<uint32_t>(w.sampleRate) * static_cast<uint32_t>(w.blockAlign), 4);
  put(out, static_cast<uint32_t>(w.blockAlign), 2);
  put(out, static_cast<uint32_t>(w.bits), 2);
  if (!w.extensible) return;
  put(out, 22, 2);
  put(out, static_cast<uint32_t>(w.bits), 2);
  put(out, w.channels == 2 ? 3 : 4, 4);  // front left and right, or front centre
  out.insert(out.end(), std::begin(kPcmGuid), std::end(kPcmGuid));
}

// One loop record and nothing after it.
void putSampler(Bytes& out, const MadeWave& w) {
  // 36 bytes of fixed fields and one loop record of 24. The record starts at offset 36, which puts
  // its start and end at 44 and 48; the fields not set stay zero.
  constexpr int kBody = 60;
  constexpr size_t kLoops = 28, kStart = 44, kEnd = 48;
  putTag(out, "smpl");
  put(out, kBody, 4);
  const size_t body = out.size();
  out.resize(body + kBody, 0);
  const auto at = [&](size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) {
      out[body + offset + static_cast<size_t>(i)] =
          static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
  };
  at(kLoops, 1);
  at(kStart, w.loopStart);
  at(kEnd, w.loopEnd);
}

}  // namespace

// The right channel runs against the left, so that swapped channels show.
int32_t madeSample(const MadeWave& w, int32_t frame, int32_t channel) {
  const int32_t half = 1 << (w.bits - 1);
  const auto f = static_cast<uint32_t>(frame);
  int32_t value = 0;
  switch (w.pattern) {
    case Pattern::kRamp:
      // The modulus is a power of two, so wrapping of the 32-bit product does no harm. The step is
      // odd, so the ramp meets each value once before repeating: with seed 0 and 16 bits it runs
      // -32768, -32731, -32694.
      value = static_cast<int32_t>((f * (2u * w.seed + 1u) * 37u) % (2u * half)) - half;
      break;
    case Pattern::kNoise: {
      // Hashes the frame number instead of advancing a generator, so frames can be asked for in
      // any order.
      uint32_t x = (f + 1u) * 2654435761u ^ (w.seed * 40503u);
      x ^= x >> 15;
      x *= 2246822519u;
      value = static_cast<int32_t>(x >> (32 - w.bits)) - half;
      break;
    }
    case Pattern::kExtremes: {
      const int32_t extremes[3] = {half - 1, -half, 0};
      value = extremes[(f + w.seed) % 3];
      break;
    }
    case Pattern::kSilence:
      break;
  }
  // -1 - value maps the signed range onto itself, where plain negation would push -32768 out of 16
  // bits. For silence the right channel is therefore -1, not 0.
  return channel == 0 ? value : -1 - value;
}

namespace {

// Each channel's sample in the low bytes of its slot, the frame's width split evenly.
int32_t slotOf(const MadeWave& w) { return w.blockAlign / w.channels; }

void putSample(Bytes& out, const MadeWave& w, int32_t frame, int32_t channel) {
  put(out, static_cast<uint32_t>(madeSample(w, frame, channel)), w.bits / 8);
}

int32_t statedDataSize(const MadeWave& w, int64_t dataBytes) {
  if (w.ending != Ending::kStatedPastEnd) return static_cast<int32_t>(dataBytes);
  if (w.seed & 1) return kLargestStatedSize;
  // Adding blockAlign keeps the stated size past the end even with no frames; 10 frames of 4 bytes
  // hold 40 and state 84.
  return static_cast<int32_t>(std::min<int64_t>(2 * dataBytes + w.blockAlign, kLargestStatedSize));
}

}  // namespace

MadeWave madeWaveFrom(const uint8_t* bytes, size_t size) {
  uint8_t b[12] = {};
  std::copy(bytes, bytes + std::min(size, sizeof b), b);
  MadeWave w{};
  w.channels = b[0] & 1 ? 2 : 1;
  w.bits = b[0] & 2 ? 24 : 16;
  w.extensible = b[0] & 4;
  w.loops = b[0] & 8;
  w.ending = static_cast<Ending>((b[0] >> 4) & 3);
  w.pattern = static_cast<Pattern>(b[0] >> 6);
  const int32_t packed = w.channels * w.bits / 8;
  // The result runs from the packed width to 65535: 24-bit stereo packs into 6 bytes, and the most
  // added is 65529.
  w.blockAlign = packed + (b[1] | b[2] << 8) % (kMostBlockAlign + 1 - packed);
  // Frames up to 32 bytes wide can reach the full 131072; wider ones are held to the cost, down to
  // 1024 frames from 4096 bytes on.
  const int64_t mostByCost = kMostWrittenBytes / std::min(w.blockAlign, kHoleFrom);
  w.frames = static_cast<int32_t>(std::min<int64_t>((b[3] | b[4] << 8 | b[5] << 16) % (kMostFrames + 1),
                                                    mostByCost));
  w.sampleRate = kSampleRates[b[6] % std::size(kSampleRates)];
  w.seed = b[7];
  // Needs 64 bits, as 131072 frames times 65535 exceeds 32. With 1000 frames, 49152 gives a start
  // of 1500, past the end.
  w.loopStart = static_cast<int32_t>(int64_t{w.frames} * (b[8] | b[9] << 8) / kLoopScale);
  w.loopEnd = static_cast<int32_t>(int64_t{w.frames} * (b[10] | b[11] << 8) / kLoopScale);
  return w;
}

void writeMadeWave(const MadeWave& w, const std::filesystem::path& path) {
  const int64_t dataBytes = int64_t{w.frames} * w.blockAlign;
  const bool samplerFirst = w.loops && w.ending != Ending::kChunkAfter;
  Bytes header;
  putTag(header, "RIFF");
  put(header, 0, 4);  // the size, which nothing reads
  putTag(header, "WAVE");
  putFormat(header, w);
  if (samplerFirst) putSampler(header, w);
  putTag(header, "data");
  put(header, static_cast<uint32_t>(statedDataSize(w, dataBytes)), 4);
  const auto dataStart = static_cast<int64_t>(header.size());

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  Bytes frames;
  if (w.blockAlign < kHoleFrom) {
    constexpr size_t kChunk = 1 << 16;
    for (int32_t f = 0; f < w.frames; ++f) {
      for (int32_t c = 0; c < w.channels; ++c) {
        const size_t slot = frames.size();
        putSample(frames, w, f, c);
        frames.resize(slot + static_cast<size_t>(slotOf(w)), 0);
      }
      // Flushing at about 64 KiB bounds the memory used; the last frame flushes whatever remains.
      if (frames.size() >= kChunk || f + 1 == w.frames) {
        out.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size()));
        frames.clear();
      }
    }
  } else {
    for (int32_t f = 0; f < w.frames; ++f) {
      for (int32_t c = 0; c < w.channels; ++c) {
        frames.clear();
        putSample(frames, w, f, c);
        out.seekp(dataStart + int64_t{f} * w.blockAlign + int64_t{c} * slotOf(w));
        out.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size()));
      }
    }
  }
  int64_t end = dataStart + dataBytes;
  if (w.ending == Ending::kChunkAfter) {
    Bytes tail;
    if (dataBytes % 2) tail.push_back(0);  // the pad byte writers put after an odd chunk
    putTag(tail, "LIST");
    put(tail, 4, 4);
    putTag(tail, "INFO");
    if (w.loops) putSampler(tail, w);
    // With wide slots the stream stands just after the last sample, not at the end of its slot.
    out.seekp(end);
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    end += static_cast<int64_t>(tail.size());
  }
  // Closed first, so that buffered bytes reach the file before its length is set by path.
  out.close();
  if (w.ending == Ending::kCutInLastFrame && w.frames > 0 && w.blockAlign > 1) {
    // Cuts 1 to blockAlign - 1 bytes, so the end stays inside the last frame: width 4 and seed 5
    // cut 1 + 5 % 3 = 3.
    end -= 1 + w.seed % (w.blockAlign - 1);
  }
  std::error_code ignored;
  // Also lengthens the file where the last wide slot was never filled, with zeros.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(end), ignored);
}
