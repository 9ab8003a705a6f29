/*
 * Settles what a load of the input's file must yield, either from the made file's parameters or
 * from the raw bytes, without touching the disk. Both routes pass the format through one
 * acceptance test and then hand the sample data, format and loop to a shared step that builds the
 * decoded reference file. A walk over raw bytes answers refused only for a definite mismatch, and
 * unknown as soon as the layout leaves the one plain order it follows. Bounds are tested before
 * the bytes behind them are read, so the order of the checks matters.
 */
#include "reference_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "made_wave.h"

namespace {

// Goes from the last byte down, so the first ends up lowest: 0x44, 0xAC gives 0xAC44, or 44100.
// The caller must have checked that the bytes are there.
uint32_t le(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// A size field of 2^31 or more comes out negative here, so the lower-bound tests on chunk sizes
// turn it away.
int32_t leSigned(const uint8_t* at) { return static_cast<int32_t>(le(at, 4)); }

bool tagIs(const uint8_t* at, const char (&tag)[5]) { return std::memcmp(at, tag, 4) == 0; }

constexpr int32_t kHeader = 8;
constexpr int32_t kFmtAt = 12;
constexpr int32_t kSmplBody = 60;  // up to the first loop's end
constexpr int32_t kLoopCountAt = 28;
constexpr int32_t kLoopStartAt = 44;
constexpr int32_t kLoopEndAt = 48;
const uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// What a format the module reads plays with: PCM, one or two channels of 16 or 24 bits at
// a rate above 0, each channel a whole slot of the frame that holds its sample.
struct Format {
  int32_t channels;
  int32_t bits;
  int32_t blockAlign;
  int32_t rate;
};

bool accepted(const Format& f) {
  if ((f.channels != 1 && f.channels != 2) || (f.bits != 16 && f.bits != 24) || f.rate <= 0) {
    return false;
  }
  // A 24-bit stereo frame of 8 bytes passes, with 4 bytes a slot for 3 of sample. A zero
  // blockAlign fails the second test, which keeps the division in plays() from dividing by zero.
  return f.blockAlign % f.channels == 0 && f.blockAlign / f.channels >= f.bits / 8;
}

KnownFile refused() { return {Knowledge::kRefused, {}}; }
KnownFile unknown() { return {Knowledge::kUnknown, {}}; }

KnownFile plays(const uint8_t* data, size_t held, const Format& f, int32_t loopStart,
                int32_t loopEnd) {
  ReferenceLayout layout;
  layout.channels = f.channels;
  layout.bits = f.bits;
  layout.blockAlign = f.blockAlign;
  // Rounds down, so a partial last frame is not counted: 10 bytes held at 4 a frame make 2 frames.
  layout.frameCount = static_cast<int32_t>(held / static_cast<size_t>(f.blockAlign));
  layout.sampleRate = f.rate;
  layout.loopStart = loopStart;
  layout.loopEnd = loopEnd;
  return {Knowledge::kPlays, referenceFileFromData(data, held, layout)};
}

KnownFile knownMadeFile(const MadeWave& w) {
  const Format format{w.channels, w.bits, w.blockAlign, w.sampleRate};
  if (!accepted(format)) return refused();
  const int64_t dataBytes = int64_t{w.frames} * w.blockAlign;
  // No data, or a chunk after data of odd size, whose pad byte the module weighs.
  if (w.frames == 0 || (w.ending == Ending::kChunkAfter && dataBytes % 2 != 0)) return unknown();
  const int32_t frames = w.ending == Ending::kCutInLastFrame ? w.frames - 1 : w.frames;
  // The samples packed, which the frames' slots spread apart in the file.
  const int32_t sampleBytes = w.bits / 8;
  const Format packed{w.channels, w.bits, w.channels * sampleBytes, w.sampleRate};
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(frames) * static_cast<size_t>(packed.blockAlign));
  for (int32_t frame = 0; frame < frames; ++frame) {
    for (int32_t c = 0; c < w.channels; ++c) {
      // Unsigned, so that the shifts below take the two's complement bytes, low one first: -2 in
      // 16 bits is stored as FE FF.
      const auto sample = static_cast<uint32_t>(madeSample(w, frame, c));
      for (int32_t i = 0; i < sampleBytes; ++i) bytes.push_back(static_cast<uint8_t>(sample >> (8 * i)));
    }
  }
  return plays(bytes.data(), bytes.size(), packed, w.loops ? w.loopStart : 0,
               w.loops ? w.loopEnd : 0);
}

KnownFile knownByteFile(const uint8_t* file, size_t size) {
  if (size < kFmtAt || !tagIs(file, "RIFF") || !tagIs(file + 8, "WAVE")) return refused();
  const auto holds = [&](int64_t end) { return end <= static_cast<int64_t>(size); };
  if (!holds(kFmtAt + kHeader) || !tagIs(file + kFmtAt, "fmt ")) return unknown();
  const int32_t fmtSize = leSigned(file + kFmtAt + 4);
  // 64-bit from here on, so that adding a chunk size close to 2^31 cannot overflow.
  const int64_t fmtBody = kFmtAt + kHeader;
  if (fmtSize < 16 || fmtSize % 2 != 0 || !holds(fmtBody + fmtSize)) return unknown();
  const uint8_t* fmt = file + fmtBody;
  const uint32_t tag = le(fmt, 2);
  if (tag == 0xFFFE) {
    if (fmtSize < 40) return unknown();
    // The extensible form counts as PCM only if its valid bits equal the container's bits and its
    // subformat is the PCM GUID, which ends at byte 40 of the body.
    if (le(fmt + 18, 2) != le(fmt + 14, 2) || std::memcmp(fmt + 24, kPcmGuid, 16) != 0) {
      return refused();
    }
  } else if (tag != 1) {
    return refused();
  }
  const Format format{static_cast<int32_t>(le(fmt + 2, 2)), static_cast<int32_t>(le(fmt + 14, 2)),
                      static_cast<int32_t>(le(fmt + 12, 2)), leSigned(fmt + 4)};
  if (!accepted(format)) return refused();
  const int64_t dataHeader = fmtBody + fmtSize;
  if (!holds(dataHeader + kHeader) || !tagIs(file + dataHeader, "data")) return unknown();
  const int32_t dataSize = leSigned(file + dataHeader + 4);
  const int64_t dataStart = dataHeader + kHeader;
  if (dataSize <= 0) return unknown();
  const int64_t dataEnd = dataStart + dataSize;
  // The header may promise more than the file has: a dataSize of 1000 with 600 bytes left holds
  // 600.
  const auto held = static_cast<size_t>(std::min<int64_t>(dataSize, static_cast<int64_t>(size) - dataStart));
  // True when the file ends at or before the end of the data, so a cut-off data chunk plays
  // without a loop too.
  if (!holds(dataEnd + 1)) return plays(file + dataStart, held, format, 0, 0);
  // Something after the data: only a whole smpl chunk right there, which ends the walk.
  if (dataSize % 2 != 0 || !holds(dataEnd + kHeader) || !tagIs(file + dataEnd, "smpl")) {
    return unknown();
  }
  const int32_t smplSize = leSigned(file + dataEnd + 4);
  const int64_t smplBody = dataEnd + kHeader;
  if (smplSize < kSmplBody || !holds(smplBody + kSmplBody)) return unknown();
  if (leSigned(file + smplBody + kLoopCountAt) <= 0) return plays(file + dataStart, held, format, 0, 0);
  return plays(file + dataStart, held, format, leSigned(file + smplBody + kLoopStartAt),
               leSigned(file + smplBody + kLoopEndAt));
}

}  // namespace

KnownFile knownFileOf(const FuzzScript& script) {
  if (script.setup.madeFile) return knownMadeFile(madeWaveFrom(script.file, script.fileBytes));
  return knownByteFile(script.file, script.fileBytes);
}
