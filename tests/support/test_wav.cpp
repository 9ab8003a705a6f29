#include "test_wav.h"

#include <cstdio>
#include <filesystem>

namespace {

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::vector<uint8_t> TestWav::bytes() const {
  const int32_t sampleBytes = bits / 8;
  std::vector<uint8_t> out;
  putId(out, "RIFF");
  put(out, 0, 4);  // patched below
  putId(out, "WAVE");
  putId(out, "fmt ");
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, static_cast<uint32_t>(channels), 2);
  put(out, static_cast<uint32_t>(sampleRate), 4);
  put(out, static_cast<uint32_t>(sampleRate * channels * sampleBytes), 4);
  put(out, static_cast<uint32_t>(channels * sampleBytes), 2);
  put(out, static_cast<uint32_t>(bits), 2);
  if (hasLoop) {
    putId(out, "smpl");
    put(out, 60, 4);
    for (int i = 0; i < 7; ++i) put(out, 0, 4);
    put(out, 1, 4);  // one loop
    put(out, 0, 4);
    put(out, 0, 4);  // identifier
    put(out, 0, 4);  // type
    put(out, static_cast<uint32_t>(loopStart), 4);
    put(out, static_cast<uint32_t>(loopEnd), 4);
    put(out, 0, 4);
    put(out, 0, 4);
  }
  putId(out, "data");
  const auto dataBytes = static_cast<uint32_t>(samples.size() * static_cast<size_t>(sampleBytes));
  put(out, dataBytes, 4);
  for (int32_t sample : samples) put(out, static_cast<uint32_t>(sample), sampleBytes);
  if (dataBytes % 2 != 0) out.push_back(0);
  const auto riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i)
    out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

std::string TestWav::writeTo(const std::string& path) const {
  const std::vector<uint8_t> data = bytes();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) {
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
  }
  return path;
}

int32_t rampSample(int32_t frame, int32_t channel, int32_t bits) {
  const int32_t range = bits == 24 ? 8000000 : 32000;
  const int32_t value = (frame * 37 + channel * 1001) % (2 * range) - range;
  return channel == 0 ? value : -value / 2;
}

TestWav rampWav(int32_t frames, int32_t channels, int32_t bits, int32_t rate) {
  TestWav wav;
  wav.channels = channels;
  wav.bits = bits;
  wav.sampleRate = rate;
  for (int32_t k = 0; k < frames; ++k) {
    for (int32_t c = 0; c < channels; ++c) wav.samples.push_back(rampSample(k, c, bits));
  }
  return wav;
}

std::string testFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorrel-tests";
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string testPath(const std::string& name) {
  return (std::filesystem::path(testFolder()) / name).string();
}
