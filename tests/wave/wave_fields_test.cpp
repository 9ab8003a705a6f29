// What open leaves in the object besides the walk's result: the mode, the sampler image, the
// handling of a failing read, and the real file system behind a path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "byte_order.h"
#include "test_wav.h"
#include "wav_builder.h"
#include "wave_file.h"
#include "wave_internals.h"

namespace {

TEST(WaveFileOpen, LeavesModeNoneWhenThePathCannotBeOpened) {
  WaveFile wave;
  EXPECT_EQ(wave.open("no/such/folder/missing.wav"), WAVE_ERR_OPEN);
  EXPECT_EQ(inside(wave).mode, WAVE_MODE_NONE);
  EXPECT_EQ(inside(wave).readHandle, nullptr);
}

// The four data bytes are two mono 16-bit samples, low byte first: 00 80 is -32768 and FF 7F is
// 32767. That makes 2 frames, and the single channel is delivered to both outputs, which is why
// right[1] holds the second sample.
TEST(WaveFileOpen, ReadsAFileOnDiskByItsPath) {
  const std::string path = testPath("wave_fields_test_open.wav");
  const Bytes bytes = WavBuilder().fmt(1, 16).data({0x00, 0x80, 0xFF, 0x7F}).bytes();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  WaveFile wave;
  ASSERT_EQ(wave.open(path.c_str()), WAVE_OK);
  EXPECT_EQ(inside(wave).mode, WAVE_MODE_READ);
  EXPECT_EQ(wave.sampleRate(), 44100);
  EXPECT_EQ(wave.countFrames(), 2);
  float left[2], right[2];
  ASSERT_EQ(wave.read(left, right, 2), 2);
  EXPECT_EQ(left[0], -32768 * SCALE_16);
  EXPECT_EQ(right[1], 32767 * SCALE_16);
}

// Two bytes are too few for a RIFF header, so the walk is refused at its start. The mode still
// reads as open: it tells that a file was taken, not that its contents were accepted.
TEST(WaveFileOpen, SetsModeReadEvenWhenTheFileIsNotWave) {
  WaveFile wave;
  EXPECT_EQ(wave.open(std::make_unique<platform::MemoryFile>(Bytes{'R', 'I'})), WAVE_ERR_NOT_WAVE);
  EXPECT_EQ(inside(wave).mode, WAVE_MODE_READ);
}

TEST(WaveFileOpen, ReportsAFailedHeaderReadAndRewindsToTheData) {
  auto file = WavBuilder().fmt(2, 16).data(Bytes(8, 0)).chunk("LIST", Bytes(4, 0)).file();
  // Reads count from zero, so 4 lets four succeed and fails the fifth.
  file->failReadsFrom(4);  // RIFF header, fmt header, fmt body, data header, then the LIST header
  WaveFile wave;
  EXPECT_EQ(wave.open(std::move(file)), WAVE_ERR_READ);
  // 12 bytes of RIFF header, 8 of fmt header, 16 of fmt body and 8 of data header put the first
  // sample at 44. The position must return there although the walk had already gone past the data.
  EXPECT_EQ(inside(wave).dataStart, 44);
  EXPECT_EQ(inside(wave).readHandle->position(), 44);
}

TEST(WaveFileOpen, ZeroesTheSecondLoopIdentifierAndKeepsTheFirstLoop) {
  // A smpl chunk is 36 bytes plus 24 for each loop, so two loops make 84.
  const Bytes smpl = WavBuilder::sampler(2, 7, 99, 84);
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder().fmt(2, 16).data(Bytes(4, 0)).chunk("smpl", smpl).file()),
            WAVE_OK);
  EXPECT_EQ(loadLe32(inside(wave).sampler + SMPL_AFTER_FIRST_LOOP), 0u);
  EXPECT_EQ(wave.loopStart(), 7);
  EXPECT_EQ(wave.loopEnd(), 99);
  EXPECT_EQ(inside(wave).smplSize, 84);
}

// The counterpart of the two-loop case: 36 + 24 bytes hold the single loop, and the 4 left of the
// 64 sit where a second loop's identifier would. They must stay as stored, and a nonzero value is
// expected so that a wrongly cleared field shows.
TEST(WaveFileOpen, KeepsTheSecondLoopIdentifierWithOneLoop) {
  WaveFile wave;
  ASSERT_EQ(wave.open(WavBuilder()
                          .fmt(2, 16)
                          .data(Bytes(4, 0))
                          .chunk("smpl", WavBuilder::sampler(1, 7, 99, 64))
                          .file()),
            WAVE_OK);
  EXPECT_EQ(loadLe32(inside(wave).sampler + SMPL_AFTER_FIRST_LOOP), 0x22u);
}

TEST(WaveFileOpen, ReadsNoHeaderBeyondTheSmplChunkOnceAllThreeAreSeen) {
  auto file = WavBuilder()
                  .fmt(2, 16)
                  .data(Bytes(4, 0))
                  .chunk("smpl", WavBuilder::sampler(1, 1, 2))
                  .chunk("LIST", Bytes(4, 0))
                  .file();
  // Taken before the move, as the reader owns the file afterwards; the pointer is good only while
  // wave holds it.
  platform::MemoryFile* memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  // Looking at the LIST header as well would make this 7.
  EXPECT_EQ(memory->readCalls(), 6);  // RIFF, fmt header and body, data, smpl header and body
}

TEST(WaveFileScales, HaveTheirExactBitPatterns) {
  uint32_t bits16, bits24;
  // Copying the bytes compares the exact representation, without reading a float through an
  // integer pointer.
  std::memcpy(&bits16, &SCALE_16, 4);
  std::memcpy(&bits24, &SCALE_24, 4);
  EXPECT_EQ(bits16, SCALE_16_BITS);
  EXPECT_EQ(bits24, SCALE_24_BITS);
}

}  // namespace
