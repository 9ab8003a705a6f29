// Files past 2 and 4 GiB: the reader's offsets are signed 32-bit, so it reads such a file as
// its bytes before offset 2^31 - 1 and nothing after them, with every position exact.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sparse_file.h"
#include "test_wav.h"
#include "wav_builder.h"
#include "wave_file.h"
#include "wave_internals.h"

namespace {

constexpr int64_t k2G = int64_t{1} << 31;
constexpr int64_t k4G = int64_t{1} << 32;
constexpr int64_t kViewEnd = WaveFile::kViewEnd;
constexpr int32_t kDataStart = 44;

Bytes stereo16Header(uint32_t statedDataSize) {
  return WavBuilder().fmt(2, 16).chunkStating("data", statedDataSize, {}).bytes();
}

struct LargeCase {
  const char* name;
  uint32_t statedSize;  // of the data chunk
  int64_t fileSize;
  int32_t frames;  // what the reader counts
};

// The whole frames between offset 44 and the end of what the reader sees.
constexpr int32_t framesBefore(int64_t end) { return static_cast<int32_t>((end - kDataStart) / 4); }

const LargeCase kLargeCases[] = {
    {"placeholder size, 3 GiB", 0xFFFFFFFF, 3 * (k2G / 2), framesBefore(kViewEnd)},
    {"placeholder size, past 4 GiB", 0xFFFFFFFF, k4G + 4096, framesBefore(kViewEnd)},
    {"stated size past 2^31 read as a placeholder", 0xC0000000, 3 * (k2G / 2),
     framesBefore(kViewEnd)},
    {"stated size just within 2^31, file past it", 0x7FFFFFF0, 3 * (k2G / 2),
     framesBefore(kViewEnd)},
    {"file ending one byte past the view", 0xFFFFFFFF, kViewEnd + 1, framesBefore(kViewEnd)},
    {"file ending within the view", 0xFFFFFFFF, kViewEnd - 5, framesBefore(kViewEnd - 5)},
};

// Refills at the last frames and past them: each delivers the frames the view holds, and
// the position never passes the data's end, which never passes 2^31 - 1.
TEST(PastTwoGibibytes, ReadsTheFramesBeforeTheViewEndsAndNoneAfter) {
  for (const LargeCase& c : kLargeCases) {
    SCOPED_TRACE(c.name);
    WaveFile wave;
    ASSERT_EQ(
        wave.open(std::make_unique<platform::MemoryFile>(stereo16Header(c.statedSize), c.fileSize)),
        WAVE_OK);
    ASSERT_EQ(wave.countFrames(), c.frames);
    const int64_t dataEnd = inside(wave).dataEnd;
    EXPECT_LE(dataEnd, kViewEnd);
    std::vector<float> left(1024), right(1024);
    for (int32_t first : {c.frames - 1023, c.frames - 1, c.frames, c.frames + 1}) {
      SCOPED_TRACE(first);
      const int64_t sought = wave.seekFrame(first);
      EXPECT_EQ(wave.read(left.data(), right.data(), 1024), std::max(0, c.frames - first));
      EXPECT_EQ(inside(wave).readHandle->position(), std::max(sought, dataEnd));
    }
  }
}

// A chunk whose size sends the walk to a header that straddles 2^31 - 1: the header is cut
// there as at the end of a file, its missing bytes kept from the header before, and the
// chunk it then states runs past the offsets the walk reaches.
TEST(PastTwoGibibytes, AHeaderAcrossTheViewsEndIsCutThere) {
  const Bytes body = WavBuilder::zeros(8);
  Bytes bytes = WavBuilder().fmt(2, 16).data(body).bytes();
  const auto listAt = static_cast<int64_t>(bytes.size());
  const int64_t headerAt = kViewEnd - 3;
  putLe32(bytes, 0x5453494C);  // "LIST"
  putLe32(bytes, static_cast<uint32_t>(headerAt - (listAt + 8)));
  WaveFile wave;
  ASSERT_EQ(wave.open(std::make_unique<platform::MemoryFile>(bytes, 3 * (k2G / 2))), WAVE_OK);
  EXPECT_EQ(wave.stop().reason, WalkEnd::PastLastOffset);
  EXPECT_EQ(wave.stop().offset, headerAt);
  EXPECT_EQ(wave.countFrames(), 2);
}

// The same on disk, through the system's file layer, with the frames near the end marked:
// before 64-bit positions, the position passed 2^31 in the read and wrapped negative, so the
// bytes past the view were decoded as frames.
class LargeFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    path_ = testPath("large_file_on_disk.wav");
    ASSERT_TRUE(writeLargeWav(path_, 3 * (k2G / 2), 2048, large_));
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string path_;
  LargeWav large_{};
};

TEST_F(LargeFileOnDisk, ReadsTheLastFramesBeforeTwoGibibytes) {
  WaveFile wave;
  ASSERT_EQ(wave.open(path_.c_str()), WAVE_OK);
  ASSERT_EQ(wave.countFrames(), large_.frames);
  std::vector<float> left(1024, 9.0f), right(1024, 9.0f);
  const int32_t first = large_.frames - 1022;
  wave.seekFrame(first);
  ASSERT_EQ(wave.read(left.data(), right.data(), 1024), 1022);
  for (int32_t k = 0; k < 1022; ++k) {
    const int32_t ramp = first + k - large_.firstRamp;
    ASSERT_EQ(left[k], static_cast<float>(rampSample(ramp, 0, 16)) * SCALE_16) << k;
    ASSERT_EQ(right[k], static_cast<float>(rampSample(ramp, 1, 16)) * SCALE_16) << k;
  }
  EXPECT_EQ(left[1022], 9.0f);
  EXPECT_EQ(inside(wave).readHandle->position(), inside(wave).dataEnd);
  wave.seekFrame(large_.frames);
  EXPECT_EQ(wave.read(left.data(), right.data(), 1024), 0);
}

}  // namespace
