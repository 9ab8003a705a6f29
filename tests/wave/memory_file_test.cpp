// The in-memory file that the reader's tests and fuzz harness stand on, and its failing reads:
// a fault it misplaces would leave the reader's read-failure paths untried where a harness
// believes them tried.
#include <gtest/gtest.h>

#include <vector>

#include "file_access_memory.h"

namespace {

struct ReadCase {
  const char* name;
  int32_t at;    // where the read starts
  int32_t size;  // how many bytes it asks for
  int64_t bad;   // the failing byte
  int32_t from;  // the first failing call
  bool fails;
};

// Reads of a 10-byte file, each the second call, after one that reads byte 0.
const ReadCase kReads[] = {
    {"first byte of the read", 4, 3, 4, 0, true},
    {"last byte of the read", 4, 3, 6, 0, true},
    {"byte just past the read", 4, 3, 7, 0, false},
    {"byte just before the read", 4, 3, 3, 0, false},
    {"read cut short by the end, bad byte held", 8, 4, 9, 0, true},
    {"read cut short by the end, bad byte never delivered", 8, 4, 10, 0, false},
    {"read at the end delivers nothing", 10, 4, 10, 0, false},
    {"empty read on the bad byte", 4, 0, 4, 0, false},
    {"bad byte from this call", 4, 3, 5, 1, true},
    {"bad byte only from the next call", 4, 3, 5, 2, false},
    {"any byte, from this call", 4, 3, -1, 1, true},
    {"any byte, read at the end", 10, 4, -1, 1, true},
    {"any byte, only from the next call", 4, 3, -1, 2, false},
};

TEST(MemoryFile, FailsExactlyTheReadsThatTouchTheBadByteFromTheChosenCall) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(c.name);
    platform::MemoryFile file(std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    file.failReadsAt(c.bad, c.from);
    uint8_t bytes[4] = {};
    int32_t delivered = -1;
    ASSERT_TRUE(file.read(bytes, 1, delivered));
    file.seek(c.at, platform::SeekFrom::kBegin);
    EXPECT_EQ(!file.read(bytes, c.size, delivered), c.fails);
    if (c.fails) {
      // A failed read delivers nothing and leaves the position where it was.
      EXPECT_EQ(delivered, 0);
      EXPECT_EQ(file.position(), c.at);
    }
  }
}

TEST(MemoryFile, ReadsFromTheChosenCallOnFailWhateverTheyTouch) {
  platform::MemoryFile file(std::vector<uint8_t>{0, 1, 2});
  file.failReadsAt(1);
  file.failReadsFrom(2);  // overrides the bad byte
  uint8_t byte = 0;
  int32_t delivered = 0;
  EXPECT_TRUE(file.read(&byte, 1, delivered));
  EXPECT_TRUE(file.read(&byte, 1, delivered));
  EXPECT_FALSE(file.read(&byte, 1, delivered));
}

// A file of 5 GiB that holds three bytes: reads past them deliver zeros up to the stated
// size, at offsets past 2^31 and 2^32 as below them, and the bad byte fails there too.
TEST(MemoryFile, StandsForALargerFileWhoseRestReadsAsZeros) {
  constexpr int64_t k4G = int64_t{1} << 32;
  constexpr int64_t kSize = 5 * (int64_t{1} << 30);
  const struct {
    const char* name;
    int64_t at;
    int32_t size;
    std::vector<uint8_t> expected;
  } reads[] = {
      {"held, then zeros", 1, 4, {2, 3, 0, 0}},
      {"just below 2^31", (int64_t{1} << 31) - 1, 2, {0, 0}},
      {"past 2^32", k4G + 7, 3, {0, 0, 0}},
      {"cut short by the stated end", kSize - 2, 4, {0, 0}},
      {"at the stated end", kSize, 4, {}},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.name);
    platform::MemoryFile file(std::vector<uint8_t>{1, 2, 3}, kSize);
    EXPECT_EQ(file.size(), kSize);
    ASSERT_EQ(file.seek(r.at, platform::SeekFrom::kBegin), r.at);
    uint8_t bytes[4] = {9, 9, 9, 9};
    int32_t delivered = -1;
    ASSERT_TRUE(file.read(bytes, r.size, delivered));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + delivered), r.expected);
    EXPECT_EQ(file.position(), r.at + delivered);
  }
  platform::MemoryFile file(std::vector<uint8_t>{1, 2, 3}, kSize);
  file.failReadsAt(k4G + 8);
  file.seek(k4G + 6, platform::SeekFrom::kBegin);
  uint8_t bytes[4] = {};
  int32_t delivered = 0;
  EXPECT_FALSE(file.read(bytes, 4, delivered));
}

// The bytes held decide the size where they outgrow the stated one, as a file that grows.
TEST(MemoryFile, IsNeverSmallerThanTheBytesItHolds) {
  platform::MemoryFile file(std::vector<uint8_t>{1, 2, 3}, 2);
  EXPECT_EQ(file.size(), 3);
  file.bytes().resize(10);
  EXPECT_EQ(file.size(), 10);
  platform::MemoryFile sparse(std::vector<uint8_t>{1}, 6);
  sparse.bytes().resize(4);
  EXPECT_EQ(sparse.size(), 6);
}

}  // namespace
