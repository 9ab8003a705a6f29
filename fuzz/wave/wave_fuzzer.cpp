// Opens arbitrary bytes as a WAVE file and reads from it where the player would: the reader
// must neither crash nor hand back more frames than asked for.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "file_access_memory.h"
#include "wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveFile wave;
  auto file = std::make_unique<platform::MemoryFile>(std::vector<uint8_t>(data, data + size));
  if (wave.open(std::move(file)) != WAVE_OK) return 0;
  const int32_t frames = wave.countFrames();
  static float left[1024], right[1024];
  for (int32_t at : {0, frames / 2, frames - 1, frames, -1}) {
    for (int32_t ask : {1024, 1023, 1}) {
      wave.seekFrame(at);
      const int32_t got = wave.read(left, right, ask);
      if (got < 0 || got > ask) std::abort();
    }
  }
  return 0;
}
