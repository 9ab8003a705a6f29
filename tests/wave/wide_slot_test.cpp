// Frames whose block align is wider than their samples, up to the widest a format states:
// decoded with the stated block align as the frame stride, exactly as a direct reading of
// the bytes gives them, with a buffer and reads bounded by the samples rather than the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "wav_builder.h"
#include "wave_file.h"
#include "wave_internals.h"

namespace {

// How the data chunk ends.
enum class Shape {
  kFollowedByChunk,  // another chunk follows, whose bytes would make more frames
  kCutInLastFrame,   // the file ends one byte short of the last frame: its samples are all there
  kStatedPastEnd,    // the chunk states four times the frames the file holds
  kShrunkAfterOpen,  // cut one byte into frame 7 once open
};

constexpr const char* kShapeNames[] = {"Followed", "Cut", "StatedPastEnd", "Shrunk"};

struct WideCase {
  int channels;
  int bits;
  int blockAlign;
  Shape shape;
};

std::string caseName(const testing::TestParamInfo<WideCase>& info) {
  const WideCase& c = info.param;
  return (c.channels == 1 ? std::string("Mono") : std::string("Stereo")) + std::to_string(c.bits) +
         "Align" + std::to_string(c.blockAlign) + kShapeNames[static_cast<int>(c.shape)];
}

constexpr int kFrames = 12;

Bytes noise(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  Bytes out(count);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random());
  return out;
}

// The sample at `at`, decoded straight from the bytes.
float sampleAt(const Bytes& file, size_t at, int bits) {
  if (bits == 16) {
    const auto value = static_cast<int16_t>(file[at] | (file[at + 1] << 8));
    return static_cast<float>(value) * SCALE_16;
  }
  int32_t value = file[at] | (file[at + 1] << 8) | (file[at + 2] << 16);
  if (value & 0x800000) value -= 0x1000000;
  return static_cast<float>(value) * SCALE_24;
}

struct Decoded {
  int32_t count = 0;
  std::vector<float> left, right;
};

// The frames from `first` on that lie wholly before both the data's end and the file's.
Decoded reference(const Bytes& file, int32_t dataStart, int32_t dataEnd, const WideCase& c,
                  int32_t first, int32_t request) {
  const int64_t limit = std::min<int64_t>(static_cast<int64_t>(file.size()), dataEnd);
  const int64_t at = dataStart + static_cast<int64_t>(first) * c.blockAlign;
  Decoded out;
  while (out.count < request && at + (out.count + 1) * int64_t{c.blockAlign} <= limit) {
    const size_t frame = static_cast<size_t>(at + out.count * int64_t{c.blockAlign});
    out.left.push_back(sampleAt(file, frame, c.bits));
    out.right.push_back(sampleAt(file, frame + (c.channels - 1) * (c.blockAlign / 2), c.bits));
    ++out.count;
  }
  return out;
}

std::unique_ptr<platform::MemoryFile> wideFile(const WideCase& c, int frameCount = kFrames) {
  const size_t frameBytes = static_cast<size_t>(c.blockAlign);
  const Bytes fmt = WavBuilder::pcmFormat(c.channels, c.bits, 48000, c.blockAlign);
  const Bytes frames = noise(frameCount * frameBytes, static_cast<unsigned>(c.blockAlign));
  WavBuilder builder;
  builder.chunk("fmt ", fmt);
  const auto stated = static_cast<uint32_t>(frames.size());
  switch (c.shape) {
    case Shape::kFollowedByChunk:
    case Shape::kShrunkAfterOpen:
      builder.data(frames).chunk("LIST", noise(3 * frameBytes, 5));
      break;
    case Shape::kCutInLastFrame:
      builder.chunkStating("data", stated, Bytes(frames.begin(), frames.end() - 1));
      break;
    case Shape::kStatedPastEnd:
      builder.chunkStating("data", 4 * stated, frames);
      break;
  }
  return builder.file();
}

class WideSlots : public testing::TestWithParam<WideCase> {};

// Every start a refill may take, from the first frame to past the last, with requests below,
// at and above the player's refill.
TEST_P(WideSlots, DecodeAsTheBytesReadDirectlyGiveThem) {
  const WideCase& c = GetParam();
  auto file = wideFile(c);
  platform::MemoryFile* const memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  if (c.shape == Shape::kShrunkAfterOpen) {
    memory->bytes().resize(static_cast<size_t>(inside(wave).dataStart + 7 * c.blockAlign - 1));
  }
  for (int32_t first : {0, 1, kFrames / 2, kFrames - 2, kFrames - 1, kFrames, kFrames + 1}) {
    for (int32_t request : {1, 3, 1023, 1024, 2000}) {
      SCOPED_TRACE(testing::Message() << "frame " << first << ", " << request << " frames");
      const Decoded expected = reference(memory->bytes(), inside(wave).dataStart,
                                         inside(wave).dataEnd, c, first, request);
      std::vector<float> left(static_cast<size_t>(request) + 1, 9.0f);
      std::vector<float> right = left;
      wave.seekFrame(first);
      ASSERT_EQ(wave.read(left.data(), right.data(), request), expected.count);
      for (int32_t k = 0; k < expected.count; ++k) {
        ASSERT_EQ(left[k], expected.left[k]) << "frame " << first + k;
        ASSERT_EQ(right[k], expected.right[k]) << "frame " << first + k;
      }
      EXPECT_EQ(left[expected.count], 9.0f);
      EXPECT_EQ(right[expected.count], 9.0f);
    }
  }
}

std::vector<WideCase> wideCases() {
  const struct {
    int channels;
    int bits;
    std::vector<int> aligns;
  } layouts[] = {
      {1, 16, {2, 8, 1024, 1026, 6144, 6146, 8192, 8194, 65534, 65535}},
      {2, 16, {4, 1024, 1028, 65534}},
      {1, 24, {3, 1023, 1025, 65535}},
      {2, 24, {6, 8, 2048, 65534}},
  };
  std::vector<WideCase> cases;
  for (const auto& layout : layouts) {
    for (int align : layout.aligns) {
      for (Shape shape : {Shape::kFollowedByChunk, Shape::kCutInLastFrame, Shape::kStatedPastEnd,
                          Shape::kShrunkAfterOpen}) {
        cases.push_back({layout.channels, layout.bits, align, shape});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Aligns, WideSlots, testing::ValuesIn(wideCases()), caseName);

// The file as the reader sees it, counting its reads and seeks, each a system call on disk,
// and the bytes its reads deliver.
class CountingFile final : public platform::File {
 public:
  explicit CountingFile(std::unique_ptr<platform::File> inner) : inner_(std::move(inner)) {}
  bool read(void* dest, int32_t size, int32_t& delivered) override {
    const bool read = inner_->read(dest, size, delivered);
    ++reads;
    bytesDelivered += delivered;
    return read;
  }
  int64_t seek(int64_t distance, platform::SeekFrom from) override {
    ++seeks;
    return inner_->seek(distance, from);
  }
  int64_t position() const override { return inner_->position(); }
  int64_t size() override { return sizeKnown ? inner_->size() : -1; }
  void clearCounts() { reads = seeks = bytesDelivered = 0; }

  int64_t reads = 0;
  int64_t seeks = 0;
  int64_t bytesDelivered = 0;
  bool sizeKnown = true;

 private:
  std::unique_ptr<platform::File> inner_;
};

// Mono frames in slots too wide to read whole, 8,194 and 65,534 bytes: only their samples
// are read, and the buffer holds no more than the samples of 1024 frames.
TEST(WideSlotCost, HoldsAndReadsOnlyTheSamplesItDecodes) {
  for (int align : {8194, 65534}) {
    SCOPED_TRACE(align);
    auto counting =
        std::make_unique<CountingFile>(wideFile({1, 16, align, Shape::kFollowedByChunk}));
    CountingFile* const file = counting.get();
    WaveFile wave;
    ASSERT_EQ(wave.open(std::move(counting)), WAVE_OK);
    const uint8_t* const buffer = inside(wave).buffer.get();
    std::vector<float> left(1024), right(1024);
    file->bytesDelivered = 0;
    wave.seekFrame(0);
    ASSERT_EQ(wave.read(left.data(), right.data(), 1024), kFrames);
    EXPECT_EQ(file->bytesDelivered, kFrames * 2);
    // No more than 1024 frames of two 3-byte samples, whatever the slots, kept from the open.
    EXPECT_LE(inside(wave).bufferBytes, 1024 * 6);
    EXPECT_EQ(inside(wave).buffer.get(), buffer);
  }
}

// Reads of 2000 frames from two starts, each checked against the reference.
void gatherAll(WaveFile& wave, const Bytes& bytes, const WideCase& c, int frames) {
  for (int32_t first : {0, 50}) {
    SCOPED_TRACE(first);
    const Decoded expected =
        reference(bytes, inside(wave).dataStart, inside(wave).dataEnd, c, first, 2000);
    std::vector<float> left(2000), right(2000);
    wave.seekFrame(first);
    ASSERT_EQ(wave.read(left.data(), right.data(), 2000), frames - first);
    left.resize(expected.left.size());
    right.resize(expected.right.size());
    EXPECT_EQ(left, expected.left);
    EXPECT_EQ(right, expected.right);
  }
}

// More wide frames than the buffer holds, read whole or sample by sample: they are read a
// bufferful at a time.
TEST(WideSlotCost, GathersMoreFramesThanTheBufferHolds) {
  constexpr int kMany = 1100;
  for (int align : {1026, 8196}) {
    SCOPED_TRACE(align);
    const WideCase c{2, 24, align, Shape::kFollowedByChunk};
    auto file = wideFile(c, kMany);
    const Bytes bytes = file->bytes();
    WaveFile wave;
    ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
    gatherAll(wave, bytes, c, kMany);
  }
}

// A file that cannot tell its size: the frame's own last byte tells whether the file holds it.
TEST(WideSlotCost, CountsOnlyWholeFramesInAFileOfUnknownSize) {
  const WideCase c{2, 16, 65534, Shape::kCutInLastFrame};
  auto memory = wideFile(c);
  const Bytes bytes = memory->bytes();
  auto counting = std::make_unique<CountingFile>(std::move(memory));
  counting->sizeKnown = false;
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(counting)), WAVE_OK);
  const Decoded expected =
      reference(bytes, inside(wave).dataStart, inside(wave).dataEnd, c, kFrames - 3, 1024);
  ASSERT_EQ(expected.count, 2);
  std::vector<float> left(1024), right(1024);
  wave.seekFrame(kFrames - 3);
  ASSERT_EQ(wave.read(left.data(), right.data(), 1024), expected.count);
  EXPECT_EQ(std::vector<float>(left.begin(), left.begin() + 2), expected.left);
  EXPECT_EQ(std::vector<float>(right.begin(), right.begin() + 2), expected.right);
}

TEST(WideSlotCost, AFailedReadBeforeAnyFrameWritesNothing) {
  auto file = wideFile({2, 24, 65534, Shape::kFollowedByChunk});
  platform::MemoryFile* const memory = file.get();
  WaveFile wave;
  ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
  memory->failReadsFrom(memory->readCalls());
  std::vector<float> left(4, 9.0f), right(4, 9.0f);
  wave.seekFrame(0);
  EXPECT_EQ(wave.read(left.data(), right.data(), 4), 0);
  EXPECT_EQ(left, std::vector<float>(4, 9.0f));
  EXPECT_EQ(right, std::vector<float>(4, 9.0f));
}

// What one refill may cost, whatever the slots: a handful of reads and no more bytes than a
// refill of 1024 frames of 1 KiB reads, with a seek beside each read at most.
constexpr int64_t kRefillReadsMost = 16;
constexpr int64_t kRefillBytesMost = 1 << 20;
constexpr int32_t kBufferBytesMost = 64 * 1024;

// A file of `frames` frames in zeroed slots: what a refill costs does not hang on the samples.
std::unique_ptr<platform::File> zeroedFile(int channels, int bits, int align, int32_t frames,
                                           bool sizeKnown) {
  auto counting = std::make_unique<CountingFile>(
      WavBuilder()
          .chunk("fmt ", WavBuilder::pcmFormat(channels, bits, 48000, align))
          .data(Bytes(static_cast<size_t>(frames) * static_cast<size_t>(align), 0))
          .file());
  counting->sizeKnown = sizeKnown;
  return counting;
}

// A refill of as many frames as the reader lets one ask for, from a frame start and the one
// after it, in files that can and cannot tell their size: every frame asked for comes, within
// the reads and bytes of a refill. Frames up to 1 KiB wide keep whole windows of 1024 frames;
// wider ones fewer, never fewer than a frame and its neighbour.
TEST(WideSlotCost, ARefillKeepsWithinItsReadsAndBytesWhateverTheSlots) {
  const struct {
    int channels;
    int bits;
    std::vector<int> aligns;
  } layouts[] = {
      {1, 16, {2, 8, 64, 1024, 1026, 8192, 8194, 65534, 65535}},
      {2, 16, {4, 1028, 8196, 65532}},
      {1, 24, {3, 1025, 8193, 65535}},
      {2, 24, {6, 2048, 8196, 65532}},
  };
  for (const auto& layout : layouts) {
    for (int align : layout.aligns) {
      for (bool sizeKnown : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << layout.channels << " channels, " << layout.bits << " bits, align " << align
                     << ", size known " << sizeKnown);
        WaveFile probe;
        ASSERT_EQ(probe.open(zeroedFile(layout.channels, layout.bits, align, 2, sizeKnown)),
                  WAVE_OK);
        const int32_t frames = probe.framesPerRefill();
        EXPECT_GE(frames, 2);
        if (align <= 1024) {
          EXPECT_EQ(frames, 1024);
        }
        auto file = zeroedFile(layout.channels, layout.bits, align, frames + 2, sizeKnown);
        auto* const counting = static_cast<CountingFile*>(file.get());
        WaveFile wave;
        ASSERT_EQ(wave.open(std::move(file)), WAVE_OK);
        EXPECT_LE(inside(wave).bufferBytes, kBufferBytesMost);
        std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
        for (int32_t first : {0, 1}) {
          counting->clearCounts();
          wave.seekFrame(first);
          ASSERT_EQ(wave.read(left.data(), right.data(), frames), frames) << "from " << first;
          EXPECT_LE(counting->reads, kRefillReadsMost) << "from " << first;
          EXPECT_LE(counting->seeks, 1 + kRefillReadsMost) << "from " << first;
          EXPECT_LE(counting->bytesDelivered, kRefillBytesMost) << "from " << first;
        }
      }
    }
  }
}

}  // namespace
