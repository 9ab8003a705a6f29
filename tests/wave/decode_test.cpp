// Decoding, seeking and counting frames once a file has opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wav_builder.h"
#include "wave_file.h"
#include "wave_internals.h"

namespace {

struct SampleCase {
  std::string name;
  int bits;
  Bytes sample;
  float value;
};

std::ostream& operator<<(std::ostream& out, const SampleCase& c) { return out << c.name; }

class ExtremeSample : public testing::TestWithParam<SampleCase> {};

TEST_P(ExtremeSample, DecodesToItsScaledValueInBothChannelsOfAMonoFile) {
  const SampleCase& c = GetParam();
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder().fmt(1, c.bits).data(c.sample).file()), WAVE_OK);
  // Prefilled with a value that no row expects, so a channel left unwritten by the mono decoder
  // fails.
  float left = 7.0f, right = 7.0f;
  ASSERT_EQ(wave.read(&left, &right, 1), 1);
  EXPECT_EQ(left, c.value);
  EXPECT_EQ(right, c.value);
}

// -32768 is not clamped: scaled, it comes out just below -1. The rows of 0xFF bytes check sign
// extension, and 03 02 01 must read as 0x010203, low byte first, where the reversed order would
// give 0x030201.
INSTANTIATE_TEST_SUITE_P(
    Samples, ExtremeSample,
    testing::Values(SampleCase{"MostNegative16", 16, {0x00, 0x80}, -1.00006103515625f},
                    SampleCase{"MostPositive16", 16, {0xFF, 0x7F}, 32767 * SCALE_16},
                    SampleCase{"MinusOne16", 16, {0xFF, 0xFF}, -SCALE_16},
                    SampleCase{"Zero16", 16, {0x00, 0x00}, 0.0f},
                    SampleCase{"MostNegative24", 24, {0x00, 0x00, 0x80}, -1.000000238418579f},
                    SampleCase{"MostPositive24", 24, {0xFF, 0xFF, 0x7F}, 8388607 * SCALE_24},
                    SampleCase{"MinusOne24", 24, {0xFF, 0xFF, 0xFF}, -SCALE_24},
                    SampleCase{"ByteOrder24", 24, {0x03, 0x02, 0x01}, 0x010203 * SCALE_24},
                    SampleCase{"Zero24", 24, {0x00, 0x00, 0x00}, 0.0f}),
    [](const testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

// A ramp of distinct samples per channel, so a value in the wrong slot or frame shows.
Bytes ramp(int channels, int sampleBytes, int slotBytes, int frames) {
  Bytes out;
  for (int k = 0; k < frames; ++k) {
    for (int ch = 0; ch < channels; ++ch) {
      // Frame 0 of channel 0 is -3000, stored as 48 F4; for 24 bits it is shifted up by 8 and
      // stored as 00 48 F4. The cast comes before the shift, so it is an unsigned value that is
      // shifted.
      const uint32_t value = static_cast<uint32_t>((k * 2 + ch) * 37 - 3000)
                             << (8 * (sampleBytes - 2));
      for (int b = 0; b < slotBytes; ++b) {
        // Slot bytes above the sample hold 0xEE, so a decoder that takes them in, or steps by the
        // sample size instead of the slot size, gives wrong values.
        out.push_back(b < sampleBytes ? static_cast<uint8_t>(value >> (8 * b)) : uint8_t{0xEE});
      }
    }
  }
  return out;
}

// Has to follow the formula in ramp; the factor 256 stands for its shift by 8.
float rampValue(int sampleBytes, int frame, int channel) {
  const int32_t sample = ((frame * 2 + channel) * 37 - 3000) * (sampleBytes == 3 ? 256 : 1);
  return static_cast<float>(sample) * (sampleBytes == 3 ? SCALE_24 : SCALE_16);
}

struct LayoutCase {
  std::string name;
  int channels;
  int bits;
  int slotBytes;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

class FrameLayouts : public testing::TestWithParam<LayoutCase> {
 protected:
  static constexpr int kFrames = 37;  // not a multiple of four: the mono remainder runs too

  void SetUp() override {
    const LayoutCase& c = GetParam();
    const int align = c.channels * c.slotBytes;
    const Bytes fmt = WavBuilder::pcmFormat(c.channels, c.bits, 48000, align);
    // The LIST behind the data gives a read that runs too far bytes to decode, where the end of
    // the file would have stopped it. A fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(wave.open(WavBuilder()
                            .chunk("fmt ", fmt)
                            .data(ramp(c.channels, c.bits / 8, c.slotBytes, kFrames))
                            .chunk("LIST", Bytes(64, 0x55))
                            .file()),
              WAVE_OK);
    ASSERT_EQ(wave.countFrames(), kFrames);
  }

  // Reads all frames in requests of `step`, each placed by seekFrame as the player does.
  void readInSteps(int step) {
    // The one slot beyond the frames keeps its 9 unless a read writes too far. Refilling on each
    // call stops values from an earlier step passing for this one's.
    left.assign(kFrames + 1, 9.0f);
    right.assign(kFrames + 1, 9.0f);
    for (int at = 0; at < kFrames; at += step) {
      wave.seekFrame(at);
      // The last request is cut to what is left: in steps of 16 the reads are 16, 16 and 5.
      const int expected = std::min(step, kFrames - at);
      ASSERT_EQ(wave.read(&left[at], &right[at], expected), expected);
    }
  }

  void expectRamp() {
    const LayoutCase& c = GetParam();
    for (int k = 0; k < kFrames; ++k) {
      ASSERT_EQ(left[k], rampValue(c.bits / 8, k, 0)) << "frame " << k;
      // A mono file gives channel 0 on both sides, hence channels - 1 rather than 1.
      ASSERT_EQ(right[k], rampValue(c.bits / 8, k, c.channels - 1)) << "frame " << k;
    }
    EXPECT_EQ(left[kFrames], 9.0f);
    EXPECT_EQ(right[kFrames], 9.0f);
  }

  WaveFile wave;
  std::vector<float> left, right;
};

TEST_P(FrameLayouts, DecodeTheSameInOneReadAndInPieces) {
  // Around a group of four frames, 3 stays below it, 4 fills it and 5 leaves one over.
  for (int step : {kFrames, 1, 3, 4, 5, 16}) {
    SCOPED_TRACE(step);
    readInSteps(step);
    expectRamp();
  }
}

TEST_P(FrameLayouts, StopAtTheEndOfTheDataChunkAndWriteNoFurther) {
  std::vector<float> l(64, 9.0f), r(64, 9.0f);
  wave.seekFrame(30);
  // Seven frames are left of the 64 asked for, so index 7 is the first that must keep its 9.
  EXPECT_EQ(wave.read(l.data(), r.data(), 64), kFrames - 30);
  EXPECT_EQ(l[kFrames - 30], 9.0f);
  EXPECT_EQ(r[kFrames - 30], 9.0f);
  wave.seekFrame(kFrames);
  EXPECT_EQ(wave.read(l.data(), r.data(), 64), 0);
}

// The buffer comes with a successful open, so that no read allocates, and serves every
// request after it: playback alternates refills of 1024 and 1023 frames, and a request
// larger than the buffer is read in pieces. A smaller request reads only its own bytes.
TEST_P(FrameLayouts, KeepTheBufferOfTheOpenForEveryRequest) {
  const LayoutCase& c = GetParam();
  // A reference, so get() in the loop shows the pointer held at that moment and would reveal a
  // buffer replaced by a read.
  const auto& buffer = inside(wave).buffer;
  const uint8_t* const first = buffer.get();
  ASSERT_NE(first, nullptr);
  const int align = c.channels * c.slotBytes;
  left.assign(kFrames, 9.0f);
  right.assign(kFrames, 9.0f);
  for (int frames : {16, 15, 16, 1, 7}) {
    SCOPED_TRACE(frames);
    wave.seekFrame(3);
    ASSERT_EQ(wave.read(&left[3], &right[3], frames), frames);
    EXPECT_EQ(buffer.get(), first);
    // The handle moves by the frames asked for and no more: in Stereo16 a request of 16 from frame
    // 3 ends at 44 + 19 * 4 = 120.
    EXPECT_EQ(inside(wave).readHandle->position(), inside(wave).dataStart + (3 + frames) * align);
    EXPECT_EQ(left[3 + frames - 1], rampValue(c.bits / 8, 3 + frames - 1, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FrameLayouts,
    testing::Values(LayoutCase{"Mono16", 1, 16, 2}, LayoutCase{"Stereo16", 2, 16, 2},
                    LayoutCase{"Mono24", 1, 24, 3}, LayoutCase{"Stereo24", 2, 24, 3},
                    LayoutCase{"Stereo24InFourByteSlots", 2, 24, 4},
                    LayoutCase{"Mono24InFourByteSlots", 1, 24, 4},
                    LayoutCase{"Stereo16InThreeByteSlots", 2, 16, 3}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// 2000 frames followed by 3000 bytes of another chunk, as a refill near the end meets them.
class ClippedRead : public testing::TestWithParam<int> {};

TEST_P(ClippedRead, CountsOnlyTheFramesOfTheDataChunk) {
  const int bits = GetParam();
  const int align = 2 * bits / 8;
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder()
                          .fmt(2, bits)
                          .data(Bytes(2000 * align, 0x11))
                          .chunk("LIST", Bytes(2992, 0x7F))
                          .file()),
            WAVE_OK);
  std::vector<float> left(1024), right(1024);
  wave.seekFrame(1500);
  EXPECT_EQ(wave.read(left.data(), right.data(), 1024), 500);
  // The read stops at the data's end: the other chunk's bytes are not even read.
  EXPECT_EQ(inside(wave).readHandle->position(), inside(wave).dataStart + 2000 * align);
}

INSTANTIATE_TEST_SUITE_P(Bits, ClippedRead, testing::Values(16, 24));

TEST(WaveFileRead, StopsAtTheEndOfTheFile) {
  WaveFile wave;
  // The header states 4000 bytes and 40 are there, ten frames of four bytes. Frame 8 leaves two to
  // read, and frame 12 lies beyond the file.
  ASSERT_EQ(wave.open(WavBuilder().fmt(2, 16).chunkStating("data", 4000, Bytes(40, 0)).file()),
            WAVE_OK);
  EXPECT_EQ(wave.countFrames(), 10);
  float left[16], right[16];
  wave.seekFrame(8);
  EXPECT_EQ(wave.read(left, right, 16), 2);
  wave.seekFrame(12);
  EXPECT_EQ(wave.read(left, right, 16), 0);
}

TEST(WaveFileRead, ReturnsNothingForNoFramesOrAFailedRead) {
  auto file = WavBuilder().fmt(2, 16).data(Bytes(40, 0x22)).file();
  // Taken before open receives the unique_ptr, to reach the file afterwards; it is good as long as
  // wave holds the file.
  platform::MemoryFile* memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  float left[4] = {5, 5, 5, 5}, right[4] = {5, 5, 5, 5};
  EXPECT_EQ(wave.read(left, right, 0), 0);
  EXPECT_EQ(wave.read(left, right, -1), 0);
  // Makes the next read call fail, however many open has already used.
  memory->failReadsFrom(memory->readCalls());
  EXPECT_EQ(wave.read(left, right, 4), 0);
  EXPECT_EQ(left[0], 5.0f);
  EXPECT_EQ(right[3], 5.0f);
}

TEST(WaveFileRead, RefusesARequestWhoseBytesOverflow) {
  WaveFile wave;
  // A block align of 65534 is even, so it divides between two channels; 65536 such frames are
  // 4294836224 bytes, more than a signed 32-bit count can hold.
  ASSERT_EQ(wave.open(WavBuilder()
                          .chunk("fmt ", WavBuilder::pcmFormat(2, 24, 44100, 0xFFFE))
                          .data(Bytes(40, 0))
                          .file()),
            WAVE_OK);
  float left[1], right[1];
  EXPECT_EQ(wave.read(left, right, 0x10000), 0);
}

TEST(WaveFileRead, DoesNothingBeforeASuccessfulOpen) {
  WaveFile wave;
  float left[1], right[1];
  EXPECT_EQ(wave.read(left, right, 1), 0);
  EXPECT_EQ(wave.seekFrame(3), 0);
  EXPECT_EQ(wave.countFrames(), 0);
}

TEST(WaveFileSeek, SendsFramesOutsideTheOffsetsToTheEndOfTheData) {
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder().fmt(2, 16).data(Bytes(40, 0)).file()), WAVE_OK);
  float left[4], right[4];
  // Wrapped 32-bit arithmetic would make a usable offset of some of these: INT32_MIN times 4
  // becomes 0, the first frame. The last value times 4 still fits, and passes the limit once the
  // data start of 44 is added.
  for (int32_t frame : {-1, INT32_MIN, INT32_MAX, 0x7FFFFFF0 / 4}) {
    SCOPED_TRACE(frame);
    wave.seekFrame(frame);
    EXPECT_EQ(wave.read(left, right, 4), 0);
  }
}

TEST(WaveFileCount, DropsAPartFrameAndLeavesThePositionAlone) {
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder().fmt(2, 16).data(Bytes(10, 0)).file()), WAVE_OK);
  wave.seekFrame(1);
  // Ten bytes are two frames of four and two bytes over. After counting, the handle must still be
  // at frame 1, which is 44 + 4 = 48.
  EXPECT_EQ(wave.countFrames(), 2);
  EXPECT_EQ(inside(wave).readHandle->position(), 48);
}

TEST(WaveFileCount, FollowsADataChunkThatGrowsWhileOpen) {
  auto file = WavBuilder().fmt(2, 16).data(Bytes(40, 0)).file();
  platform::MemoryFile* memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  memory->bytes().insert(memory->bytes().end(), 40, 0);
  // The low byte of the data chunk's size, four bytes into the header at 36. The stated size grows
  // along with the bytes, and the count goes from 10 to 20.
  memory->bytes()[40] = 80;
  EXPECT_EQ(wave.countFrames(), 20);
  float left[32], right[32];
  wave.seekFrame(0);
  EXPECT_EQ(wave.read(left, right, 32), 20);
}

TEST(WaveFileCount, ClipsAPlaceholderSizeToTheBytesHeldNow) {
  auto file = WavBuilder().fmt(1, 16).chunkStating("data", 0x7FFFF000, Bytes(40, 0)).file();
  platform::MemoryFile* memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  EXPECT_EQ(wave.countFrames(), 20);
  // The stated size stays as it was, so the count follows the file's length: 50 bytes of 16-bit
  // mono are 25 frames.
  memory->bytes().insert(memory->bytes().end(), 10, 0);
  EXPECT_EQ(wave.countFrames(), 25);
}

TEST(WaveFileCount, TakesTheDataChunkThatOpenRecorded) {
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder().fmt(2, 16).data(Bytes(40, 0)).data(Bytes(8, 0)).file()),
            WAVE_OK);
  // The second chunk's 8 bytes make two frames; the first chunk would give ten.
  EXPECT_EQ(wave.countFrames(), 2);
  EXPECT_EQ(inside(wave).dataEnd, inside(wave).dataStart + 8);
}

TEST(WaveFileCount, GivesNothingWhenTheHeaderReadFails) {
  auto file = WavBuilder().fmt(2, 16).data(Bytes(40, 0)).file();
  platform::MemoryFile* memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  // The failure is set after a good open, so the count known then must not be returned in place of
  // one that could not be read.
  memory->failReadsFrom(memory->readCalls());
  EXPECT_EQ(wave.countFrames(), 0);
}

}  // namespace
