// The system side of the file seam, on real files: POSIX here, the Windows calls under wine.
#include "file_access.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a real file of ten digits, in which the byte at offset n is the digit n, so a
// byte read tells where the read took place.
class FileAccess : public testing::Test {
 protected:
  void SetUp() override {
    // The running test's name goes into the path, so that tests run side by side do not share a
    // file.
    path_ = std::string("file_access_") +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    write("0123456789");
  }
  void TearDown() override { std::remove(path_.c_str()); }

  void write(const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test opens it.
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
  ASSERT_TRUE(file->read(bytes, 16, delivered));
  // A request beyond the end succeeds with the 6 bytes left. At the end itself a read still
  // returns true and delivers 0, so the end of the file is not a failure.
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
  // The one-byte read moved the position from 5 to 6, hence 1006. Moving beyond the end is
  // allowed, and a read there delivers nothing.
  EXPECT_EQ(file->seek(1000, platform::SeekFrom::kCurrent), 1006);
  ASSERT_TRUE(file->read(&byte, 1, delivered));
  EXPECT_EQ(delivered, 0);
}

TEST_F(FileAccess, RefusesMovesOutsideThirtyTwoBitOffsetsAndStaysPut) {
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  file->seek(4, platform::SeekFrom::kBegin);
  // From 4, a move of -5 would end at -1, and a move of INT32_MAX would pass the largest 32-bit
  // offset. Both must return -1 and leave the position at 4, which the read of '4' confirms.
  EXPECT_EQ(file->seek(-5, platform::SeekFrom::kCurrent), -1);
  EXPECT_EQ(file->seek(INT32_MAX, platform::SeekFrom::kCurrent), -1);
  EXPECT_EQ(file->position(), 4);
  char byte = 0;
  int32_t delivered = 0;
  ASSERT_TRUE(file->read(&byte, 1, delivered));
  EXPECT_EQ(byte, '4');
}

TEST_F(FileAccess, LetsAnotherWriterGrowTheFileWhileItIsOpen) {
  // The writer is open before the file and stays open, so openShared must accept another handle
  // that writes.
  std::ofstream writer(path_, std::ios::binary | std::ios::app);
  auto file = platform::openShared(path_.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), 10);
  writer << "abcdef";
  // Without the flush the new bytes could stay in the stream's buffer, and size() would still see
  // 10.
  writer.flush();
  EXPECT_EQ(file->size(), 16);
  char bytes[6] = {};
  int32_t delivered = 0;
  file->seek(10, platform::SeekFrom::kBegin);
  ASSERT_TRUE(file->read(bytes, 6, delivered));
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(delivered)), "abcdef");
}

}  // namespace
