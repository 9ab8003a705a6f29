/*
 * Turns integer samples into PCM WAVE bytes and files, and makes ramps for tests to read back.
 * rampWav and rampInSlots both take their samples from rampSample, so a test can work out what a
 * reader should return from the same formula. Test files go into a folder derived from the working
 * folder and the test program, created when its path is asked for.
 */
#include "test_wav.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "wav_builder.h"

std::vector<uint8_t> TestWav::bytes() const {
  Bytes data;
  for (int32_t sample : samples) {
    const auto value = static_cast<uint32_t>(sample);
    // Only the low two or three bytes are stored, so a negative sample goes out in two's
    // complement.
    bits == 24 ? putLe24(data, value) : putLe16(data, value);
  }
  WavBuilder wav;
  wav.chunk("fmt ", WavBuilder::pcmFormat(channels, bits, sampleRate));
  if (hasLoop) {
    wav.chunk("smpl", WavBuilder::sampler(1, static_cast<uint32_t>(loopStart),
                                          static_cast<uint32_t>(loopEnd)));
  }
  wav.data(data);
  return wav.sized();
}

std::string TestWav::writeTo(const std::string& path) const { return writeBytes(bytes(), path); }

std::string writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  // The path comes back even if the file could not be opened, so that failure first shows where
  // the file is read.
  return path;
}

std::vector<uint8_t> rampInSlots(int32_t frames, int32_t blockAlign) {
  const auto align = static_cast<size_t>(blockAlign);
  Bytes body(static_cast<size_t>(frames) * align, 0x55);
  for (int32_t k = 0; k < frames; ++k) {
    for (int32_t channel = 0; channel < 2; ++channel) {
      const auto value = static_cast<uint16_t>(rampSample(k, channel, 16));
      // With a blockAlign of 8 the left sample takes bytes 0 and 1 and the right one bytes 4 and
      // 5; the rest keep 0x55. Below 4 bytes a frame cannot hold both samples.
      const size_t at = static_cast<size_t>(k) * align + static_cast<size_t>(channel) * (align / 2);
      body[at] = static_cast<uint8_t>(value);
      body[at + 1] = static_cast<uint8_t>(value >> 8);
    }
  }
  return WavBuilder()
      .chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, blockAlign))
      .data(body)
      .sized();
}

int32_t rampSample(int32_t frame, int32_t channel, int32_t bits) {
  const int32_t range = bits == 24 ? 8000000 : 32000;
  // At 16 bits the left channel starts at -32000, climbs by 37 a frame and wraps before 32000:
  // frame 1729 gives 31973, frame 1730 gives -31990. The product fits an int32_t up to about 58
  // million frames.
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

// One folder for each test program in each folder the tests run in (each checkout and build
// has its own): the programs of one folder, which ctest runs side by side, and the tests of
// another checkout write files of the same names, and a file rewritten by one of them while
// another reads it fails the other.
std::string testFolder() {
  const char* program = std::getenv("QUORREL_TEST_PROGRAM");
  const std::string where =
      std::filesystem::current_path().string() + "/" + (program == nullptr ? "" : program);
  // Sixteen hex digits and the terminating zero.
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016llx",
                static_cast<unsigned long long>(std::hash<std::string>{}(where)));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "quorrel-tests" / tag;
  // A folder that already exists is no error here, so repeated testPath calls can all pass
  // through.
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string testPath(const std::string& name) {
  return (std::filesystem::path(testFolder()) / name).string();
}

TestWav loopedRamp(int32_t frames, int32_t loopStart, int32_t loopEnd, int32_t rate) {
  TestWav wav = rampWav(frames, 2, 16, rate);
  wav.hasLoop = true;
  wav.loopStart = loopStart;
  wav.loopEnd = loopEnd;
  return wav;
}
