// The system side of the file seam, on real files: POSIX here, the Windows calls under wine.
#include "file_access.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sparse_file.h"

namespace {

// Each test works on a ten-byte file of its own, in which every digit equals its offset, so a byte
// read back names the position it came from. SetUp writes the file before the test body and
// TearDown removes it, also after a failed ASSERT. The tests open it through platform::openShared
// and check a read's success, its delivered count and the position it leaves separately. Two tests
// change the file first or meanwhile: one puts a sparse file in its place, the other appends while
// it is open.
class FileAccess : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests that run at the same time off each other's file.
    path_ = std::string("file_access_") +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    write("0123456789");
  }
  void TearDown() override { std::remove(path_.c_str()); }

  void write(const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    // The temporary stream closes at the end of the statement, so the text has left its buffer
    // before a test opens the file.
    std::ofstream(path_, std::ios::binary | mode) << text;
  }

  std::string path_;
};

TEST_F(FileAccess, OpensNothingThatDoesNotExist) {
  EXPECT_EQ(platform::openShared("no/such/folder/missing.bin"), nullptr);
}

TEST_F(FileAccess, ReadsAndReportsTheCountDelivered) {
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  char bytes[16] = {};
  int32_t delivered = -1;
  ASSERT_TRUE(file->read(bytes, 4, delivered));
  EXPECT_EQ(delivered, 4);
  EXPECT_EQ(std::string(bytes, 4), "0123");
  // From offset 4 only 10 - 4 = 6 of the 16 bytes are left: a short read still succeeds.
  ASSERT_TRUE(file->read(bytes, 16, delivered));
  EXPECT_EQ(delivered, 6);
  EXPECT_EQ(file->position(), 10);
  ASSERT_TRUE(file->read(bytes, 16, delivered));
  EXPECT_EQ(delivered, 0);
}

TEST_F(FileAccess, MovesAbsolutelyAndRelativelyAlsoBeyondTheEnd) {
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->seek(8, platform::SeekFrom::kBegin), 8);
  EXPECT_EQ(file->seek(-3, platform::SeekFrom::kCurrent), 5);
  char byte = 0;
  int32_t delivered = 0;
  ASSERT_TRUE(file->read(&byte, 1, delivered));
  EXPECT_EQ(byte, '5');
  // The one-byte read moved the position from 5 to 6, hence 6 + 1000 = 1006.
  EXPECT_EQ(file->seek(1000, platform::SeekFrom::kCurrent), 1006);
  ASSERT_TRUE(file->read(&byte, 1, delivered));
  EXPECT_EQ(delivered, 0);
}

TEST_F(FileAccess, RefusesMovesOutsideSixtyFourBitOffsetsAndStaysPut) {
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  file->seek(4, platform::SeekFrom::kBegin);
  EXPECT_EQ(file->seek(-5, platform::SeekFrom::kCurrent), -1);
  EXPECT_EQ(file->seek(INT64_MIN, platform::SeekFrom::kCurrent), -1);
  // 4 + (INT64_MAX - 3) is one more than an int64_t holds, while the moves around it end below
  // zero.
  EXPECT_EQ(file->seek(INT64_MAX - 3, platform::SeekFrom::kCurrent), -1);
  EXPECT_EQ(file->seek(-1, platform::SeekFrom::kBegin), -1);
  EXPECT_EQ(file->position(), 4);
  char byte = 0;
  int32_t delivered = 0;
  ASSERT_TRUE(file->read(&byte, 1, delivered));
  EXPECT_EQ(byte, '4');
}

// A sparse file past 4 GiB, marked at its start, across 2^31 and past 2^32: moves of more
// than 32 bits either way land where they say, and reads there deliver the marks and carry
// the position past 32 bits.
TEST_F(FileAccess, ReadsAndMovesPastTwoAndFourGibibytes) {
  constexpr int64_t k2G = int64_t{1} << 31;
  constexpr int64_t k4G = int64_t{1} << 32;
  ASSERT_TRUE(writeSparseFile(
      path_, k4G + 16, {{0, {'0', '1'}}, {k2G - 2, {'a', 'b', 'c', 'd'}}, {k4G + 8, {'e'}}}));
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), k4G + 16);
  char bytes[8] = {};
  int32_t delivered = 0;
  EXPECT_EQ(file->seek(k2G - 2, platform::SeekFrom::kBegin), k2G - 2);
  ASSERT_TRUE(file->read(bytes, 4, delivered));
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(delivered)), "abcd");
  EXPECT_EQ(file->position(), k2G + 2);
  // The distance is 2^31 + 6, too large for a signed 32-bit offset.
  EXPECT_EQ(file->seek(k4G + 8 - (k2G + 2), platform::SeekFrom::kCurrent), k4G + 8);
  ASSERT_TRUE(file->read(bytes, 8, delivered));
  // The explicit length keeps the zeros, at the first of which a plain literal would end.
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(delivered)), std::string("e\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(file->position(), k4G + 16);
  ASSERT_TRUE(file->read(bytes, 8, delivered));
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(file->seek(1 - (k4G + 16), platform::SeekFrom::kCurrent), 1);
  ASSERT_TRUE(file->read(bytes, 1, delivered));
  EXPECT_EQ(bytes[0], '1');
}

TEST_F(FileAccess, LetsAnotherWriterGrowTheFileWhileItIsOpen) {
  std::ofstream writer(path_, std::ios::binary | std::ios::app);
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), 10);
  writer << "abcdef";
  // Without the flush the six bytes could still sit in the stream's buffer and the size stay 10.
  writer.flush();
  EXPECT_EQ(file->size(), 16);
  char bytes[6] = {};
  int32_t delivered = 0;
  file->seek(10, platform::SeekFrom::kBegin);
  ASSERT_TRUE(file->read(bytes, 6, delivered));
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(delivered)), "abcdef");
}

}  // namespace
