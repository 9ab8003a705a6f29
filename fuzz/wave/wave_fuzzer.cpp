// Opens arbitrary bytes as a WAVE file and drives the reader as a player would, and as a
// careless one might: seeks and reads at positions and of lengths the input chooses, around
// the frame count and the file's own loop points. The reader must neither crash nor write
// more frames than it reports, nor report more than it was asked for.
//
// Input: one byte n (taken mod 16), then n steps of five bytes, then the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "file_access_memory.h"
#include "sentinel.h"
#include "wave_file.h"

namespace {

constexpr size_t kStepBytes = 5;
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

int32_t saturated(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

struct Reader {
  WaveFile wave;
  int32_t frames = 0;
  std::vector<float> left = std::vector<float>(kMaxAsk + kGuard);
  std::vector<float> right = std::vector<float>(kMaxAsk + kGuard);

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
    for (const std::vector<float>* channel : {&left, &right}) {
      for (size_t i = 0; i < channel->size(); ++i) {
        const float value = (*channel)[i];
        const bool decoded = static_cast<int32_t>(i) < got;
        if (decoded == isSentinel(value)) std::abort();
        if (decoded && std::fabs(value) > kLargestSample) std::abort();
      }
    }
  }

  void run(const Step& step) {
    if (step.kind == kSeekAndRead || step.kind == kSeek) wave.seekFrame(positionOf(step));
    if (step.kind == kSeekAndRead || step.kind == kRead) read(step.ask);
    if (step.kind == kCount && (frames = wave.countFrames()) < 0) std::abort();
  }

  static void fill(std::vector<float>& values) {
    for (float& v : values) v = sentinel();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t steps = data[0] % 16;
  const size_t fileAt = 1 + steps * kStepBytes;
  if (size < fileAt) return 0;
  Reader reader;
  auto file =
      std::make_unique<platform::MemoryFile>(std::vector<uint8_t>(data + fileAt, data + size));
  if (reader.wave.open(std::move(file)) != WAVE_OK) return 0;
  reader.frames = reader.wave.countFrames();
  if (reader.frames < 0) std::abort();
  for (size_t i = 0; i < steps; ++i) reader.run(decodeStep(data + 1 + i * kStepBytes));
  // Where the player starts, and where it stops.
  for (int32_t at : {0, reader.frames - 1, reader.frames}) {
    reader.wave.seekFrame(at);
    reader.read(1024);
  }
  return 0;
}
