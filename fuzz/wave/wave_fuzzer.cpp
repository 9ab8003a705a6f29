// Opens arbitrary bytes as a WAVE file and drives the reader as a player would, and as a
// careless one might: seeks and reads at positions and of lengths the input chooses, around
// the frame count and the file's own loop points, over a disk that may fail a read. The reader
// must neither crash nor write more frames than it reports, nor report more than it was asked
// for.
//
// Input: one byte, whose low four bits count the steps n, whose bit 4 says that a bad byte
// follows and whose top three bits may give the file a size past what it holds; then, with
// bit 4, the bad byte's offset in the file (3 bytes, little-endian) and the first read call
// that fails on it (1 byte); then, with a size, its offset from 2^31, 2^32 or 2^40 (2 bytes,
// signed); then n steps of five bytes; then the file, whose bytes past the input read as zeros.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "file_access_memory.h"
#include "sentinel.h"
#include "wave_file.h"

namespace {

constexpr size_t kStepBytes = 5;
constexpr uint8_t kStepCountBits = 0x0f;
constexpr uint8_t kBadByteFollows = 0x10;
constexpr size_t kBadByteBytes = 4;
// Top bits 4, 5 and 6 choose these bases, which the reader's 32-bit offsets and the sizes of
// a file past 4 GiB meet; the other values, all that older inputs hold there, leave the file
// its own size.
constexpr int kSizeShift = 5;
constexpr int kFirstSizeChoice = 4;
constexpr int64_t kSizeBases[] = {int64_t{1} << 31, int64_t{1} << 32, int64_t{1} << 40};
constexpr size_t kSizeBytes = 2;
constexpr int32_t kMaxAsk = 4096;  // four times what the player asks for
constexpr int32_t kGuard = 16;
// The most negative samples decode to just below -1.0 (1 / 32766 and 1 / 8388606 scales).
constexpr float kLargestSample = 1.0001f;

enum StepKind { kSeekAndRead, kRead, kSeek, kCount, kStepKinds };
constexpr int kPositionBases = 5;  // Reader::positionOf

struct Step {
  StepKind kind;
  int32_t base;    // which position the offset counts from
  int32_t offset;  // frames, signed 16-bit
  int32_t ask;     // frames, -kMaxAsk to kMaxAsk
};

Step decodeStep(const uint8_t* bytes) {
  const int16_t offset = static_cast<int16_t>(bytes[1] | (bytes[2] << 8));
  const int16_t ask = static_cast<int16_t>(bytes[3] | (bytes[4] << 8));
  return {static_cast<StepKind>(bytes[0] % kStepKinds), bytes[0] / kStepKinds % kPositionBases,
          offset, ask % (kMaxAsk + 1)};
}

// The harness's own checks pass over every float of both arrays at each read. Counted for
// coverage, their comparisons took most of the fuzzer's time and steered it by the harness's
// branches rather than the reader's, so they stay out of the coverage instrumentation; the
// address and undefined-behaviour checks still see them. Inlined into a counted caller they
// would be counted again; the fuzz build's test wave_fuzzer_checks_are_uncounted holds both.
#ifdef __clang__
#define QUORREL_UNCOUNTED __attribute__((no_sanitize("coverage"), noinline))
#else
#define QUORREL_UNCOUNTED
#endif

// Both channels' arrays, with room past the largest request. Built once, not per input:
// value-initialising them, in instrumented library code, took a sixth of the target's time.
using Channel = std::array<float, kMaxAsk + kGuard>;
Channel left;
Channel right;

QUORREL_UNCOUNTED void fill(Channel& values) {
  for (float& v : values) v = sentinel();
}

// The frames a read reported, and those alone, are decoded values.
QUORREL_UNCOUNTED void checkDecoded(const Channel& channel, int32_t got) {
  for (size_t i = 0; i < channel.size(); ++i) {
    const float value = channel[i];
    const bool decoded = static_cast<int32_t>(i) < got;
    if (decoded == isSentinel(value)) std::abort();
    if (decoded && std::fabs(value) > kLargestSample) std::abort();
  }
}

int32_t saturated(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

struct Reader {
  WaveFile wave;
  int32_t frames = 0;

  int32_t positionOf(const Step& step) const {
    // The sample rate stands for where play is one second in.
    const int32_t bases[kPositionBases] = {0, frames, wave.loopStart(), wave.loopEnd(),
                                           wave.sampleRate()};
    return saturated(static_cast<int64_t>(bases[step.base]) + step.offset);
  }

  void read(int32_t ask) {
    fill(left);
    fill(right);
    const int32_t got = wave.read(left.data(), right.data(), ask);
    if (got < 0 || got > (ask > 0 ? ask : 0)) std::abort();
    checkDecoded(left, got);
    checkDecoded(right, got);
  }

  void run(const Step& step) {
    if (step.kind == kSeekAndRead || step.kind == kSeek) wave.seekFrame(positionOf(step));
    if (step.kind == kSeekAndRead || step.kind == kRead) read(step.ask);
    if (step.kind == kCount && (frames = wave.countFrames()) < 0) std::abort();
  }
};

// Which of kSizeBases the first byte chooses, or -1 for none.
int sizeChoice(uint8_t first) {
  const int choice = (first >> kSizeShift) - kFirstSizeChoice;
  return choice >= 0 && choice < static_cast<int>(std::size(kSizeBases)) ? choice : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t steps = data[0] & kStepCountBits;
  const bool badByte = (data[0] & kBadByteFollows) != 0;
  const int choice = sizeChoice(data[0]);
  const size_t sizeAt = 1 + (badByte ? kBadByteBytes : 0);
  const size_t stepsAt = sizeAt + (choice >= 0 ? kSizeBytes : 0);
  const size_t fileAt = stepsAt + steps * kStepBytes;
  if (size < fileAt) return 0;
  // A size below the bytes held gives theirs.
  const int64_t fileSize =
      choice < 0
          ? 0
          : kSizeBases[choice] + static_cast<int16_t>(data[sizeAt] | (data[sizeAt + 1] << 8));
  Reader reader;
  auto file = std::make_unique<platform::MemoryFile>(
      std::vector<uint8_t>(data + fileAt, data + size), fileSize);
  if (badByte) file->failReadsAt(data[1] | (data[2] << 8) | (data[3] << 16), data[4]);
  if (reader.wave.open(std::move(file)) != WAVE_OK) return 0;
  reader.frames = reader.wave.countFrames();
  if (reader.frames < 0) std::abort();
  for (size_t i = 0; i < steps; ++i) reader.run(decodeStep(data + stepsAt + i * kStepBytes));
  // Where the player starts, and where it stops.
  for (int32_t at : {0, reader.frames - 1, reader.frames}) {
    reader.wave.seekFrame(at);
    reader.read(1024);
  }
  return 0;
}
