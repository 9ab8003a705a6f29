/*
 * Makes huge test files cheaply: the file is created empty, stretched to its size, and only then
 * are the given pieces written into it. The WAVE maker places three pieces: a header, a ramp that
 * ends with the last whole frame before offset 2^31 - 1, and filler right behind it.
 */
#include "sparse_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "test_wav.h"
#include "wav_builder.h"

bool writeSparseFile(const std::string& path, int64_t size,
                     const std::vector<SparsePiece>& pieces) {
  std::ofstream(path, std::ios::binary | std::ios::trunc);
  std::error_code error;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), error);
  if (error) return false;
  // Opening for reading as well as writing keeps the stretched file; out alone would cut it back
  // to nothing.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  for (const SparsePiece& piece : pieces) {
    file.seekp(static_cast<std::streamoff>(piece.offset));
    file.write(reinterpret_cast<const char*>(piece.bytes.data()),
               static_cast<std::streamsize>(piece.bytes.size()));
  }
  // Closing flushes, so a write that fails only now still shows in the stream's state.
  file.close();
  return static_cast<bool>(file);
}

bool writeLargeWav(const std::string& path, int64_t size, int32_t rampFrames, LargeWav& wav) {
  constexpr int64_t kViewEnd = INT32_MAX;
  constexpr int32_t kAlign = 4;
  // (2147483647 - 44) / 4 rounds down to 536870900 frames, which end at offset 2147483644, three
  // bytes short of the limit.
  wav.frames = static_cast<int32_t>((kViewEnd - kLargeWavDataStart) / kAlign);
  wav.firstRamp = wav.frames - rampFrames;
  WavBuilder header;
  header.fmt(2, 16).chunkStating("data", 0xFFFFFFFF, {});
  Bytes ramp;
  for (int32_t k = 0; k < rampFrames; ++k) {
    for (int32_t channel = 0; channel < 2; ++channel) {
      putLe16(ramp, static_cast<uint32_t>(rampSample(k, channel, 16)));
    }
  }
  const int64_t rampAt = kLargeWavDataStart + int64_t{kAlign} * wav.firstRamp;
  const int64_t pastFrames = kLargeWavDataStart + int64_t{kAlign} * wav.frames;
  const Bytes after(static_cast<size_t>(kViewEnd + 4096 - pastFrames), 0x7F);
  return header.bytes().size() == kLargeWavDataStart &&
         writeSparseFile(path, size, {{0, header.bytes()}, {rampAt, ramp}, {pastFrames, after}});
}
