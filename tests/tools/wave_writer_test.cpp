#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "audio_writer.h"
#include "descriptor_stream.h"

namespace {

// Blocks until one fails, then the finish: the reason of whichever failed first.
std::string failureOf(WaveWriter& writer) {
  constexpr int32_t kFrames = 4096;
  const std::vector<float> silence(kFrames, 0.0f);
  const RenderedBlock block{0, kFrames, silence.data(), silence.data(), nullptr, nullptr};
  for (int i = 0; i < 8 && writer.take(block); ++i) {
  }
  std::string error;
  return writer.finish(error) ? "" : error;
}

// A full device, whether written as a file or as a stream: the system's reason in its own
// words, not libsndfile's nor a word that the stream failed.
TEST(WaveWriter, AWriteThatFailsTellsTheSystemsReasonAlone) {
  const std::string full = std::strerror(ENOSPC);
  DescriptorStream device;
  std::string error;
  ASSERT_TRUE(device.open("/dev/full", error)) << error;
  const auto stream = WaveWriter::toStream(device, 8 * 4096, 44100, SampleFormat::Pcm16, error);
  ASSERT_NE(stream, nullptr) << error;
  EXPECT_EQ(failureOf(*stream), full);

  const auto file = WaveWriter::toFile("/dev/full", 8 * 4096, 44100, SampleFormat::Float, error);
  EXPECT_EQ(file == nullptr ? error : failureOf(*file), full);
}

}  // namespace
