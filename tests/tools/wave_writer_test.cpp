// The WAVE writer over streams held in memory: the header each format and container gets,
// the sizes a stream states ahead and a file at close, where RIFF gives way to RF64, and
// the reasons a failed write gives.
#include "wave_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "descriptor_stream.h"

namespace {

constexpr int kRate = 48000;

uint64_t le(const std::string& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Each chunk before the samples by id: where its body starts and the size it states.
struct Chunk {
  size_t body;
  uint64_t size;
};
std::map<std::string, Chunk> chunksOf(const std::string& bytes) {
  std::map<std::string, Chunk> chunks;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint64_t size = le(bytes, at + 4, 4);
    chunks[id] = {at + 8, size};
    if (id == "data") break;
    at += 8 + size + (size & 1);
  }
  return chunks;
}

// Blocks of a ramp, each sample its own value, `frames` in all.
void feed(WaveWriter& writer, int64_t frames, int32_t blockFrames = 1000) {
  std::vector<float> left(static_cast<size_t>(blockFrames)), right(left.size());
  for (int64_t first = 0; first < frames; first += blockFrames) {
    const auto length = static_cast<int32_t>(std::min<int64_t>(blockFrames, frames - first));
    for (int32_t i = 0; i < length; ++i) {
      left[i] = static_cast<float>((first + i) % 1000) / 1000.0f;
      right[i] = -left[i];
    }
    ASSERT_TRUE(writer.take({first, length, left.data(), right.data(), nullptr, nullptr}));
  }
}

struct Format {
  SampleFormat format;
  const char* name;
  int bits;
};
const Format kFormats[] = {
    {SampleFormat::Float, "float", 32}, {SampleFormat::Pcm16, "16", 16}, {SampleFormat::Pcm24, "24", 24}};

// Frames enough to pass the largest RIFF data in this format, told to the writer.
int64_t framesPastRiff(const Format& f) {
  return WaveHeader::kLargestRiffData / (f.bits / 4) + 1;
}

// The header as readers take it: container, fmt body, fact, ds64 and the data's size, for a
// file of `frames` frames whose samples start where earlier releases put them.
void expectHeader(const std::string& bytes, const Format& f, bool rf64, int64_t frames,
                  const std::string& what) {
  const auto chunks = chunksOf(bytes);
  ASSERT_EQ(chunks.count("fmt "), 1u) << what;
  ASSERT_EQ(chunks.count("data"), 1u) << what;
  const bool isFloat = f.format == SampleFormat::Float;
  const size_t dataAt = chunks.at("data").body;
  const size_t expectedAt[2][2] = {{44, 88}, {104, 136}};  // [rf64][float]
  EXPECT_EQ(dataAt, expectedAt[rf64][isFloat]) << what;
  const uint64_t data = static_cast<uint64_t>(frames) * f.bits / 4;
  const Chunk fmt = chunks.at("fmt ");
  EXPECT_EQ(fmt.size, isFloat ? 18u : rf64 ? 40u : 16u) << what;
  EXPECT_EQ(le(bytes, fmt.body, 2), isFloat ? 3u : rf64 ? 0xFFFEu : 1u) << what;
  EXPECT_EQ(le(bytes, fmt.body + 2, 2), 2u) << what;
  EXPECT_EQ(le(bytes, fmt.body + 4, 4), static_cast<uint64_t>(kRate)) << what;
  EXPECT_EQ(le(bytes, fmt.body + 8, 4), static_cast<uint64_t>(kRate) * f.bits / 4) << what;
  EXPECT_EQ(le(bytes, fmt.body + 12, 2), static_cast<uint64_t>(f.bits / 4)) << what;
  EXPECT_EQ(le(bytes, fmt.body + 14, 2), static_cast<uint64_t>(f.bits)) << what;
  if (fmt.size >= 18) {
    EXPECT_EQ(le(bytes, fmt.body + 16, 2), rf64 && !isFloat ? 22u : 0u) << what;
  }
  if (fmt.size == 40) {
    EXPECT_EQ(le(bytes, fmt.body + 18, 2), static_cast<uint64_t>(f.bits)) << what;
    EXPECT_EQ(le(bytes, fmt.body + 20, 4), 3u) << what << ": left and right";
    EXPECT_EQ(le(bytes, fmt.body + 24, 2), 1u) << what << ": integer PCM";
  }
  EXPECT_EQ(bytes.substr(0, 4), rf64 ? "RF64" : "RIFF") << what;
  EXPECT_EQ(chunks.count("fact"), !rf64 && isFloat ? 1u : 0u) << what;
  EXPECT_EQ(chunks.count("ds64"), rf64 ? 1u : 0u) << what;
  if (rf64) {
    EXPECT_EQ(le(bytes, 4, 4), 0xFFFFFFFFu) << what;
    EXPECT_EQ(chunks.at("data").size, 0xFFFFFFFFu) << what;
    const size_t ds64 = chunks.at("ds64").body;
    EXPECT_EQ(chunks.at("ds64").size, 28u) << what;
    EXPECT_EQ(le(bytes, ds64, 8), dataAt - 8 + data) << what << ": RIFF size";
    EXPECT_EQ(le(bytes, ds64 + 8, 8), data) << what << ": data size";
    EXPECT_EQ(le(bytes, ds64 + 16, 8), static_cast<uint64_t>(frames)) << what << ": frames";
    EXPECT_EQ(le(bytes, ds64 + 24, 4), 0u) << what << ": no table";
  } else {
    EXPECT_EQ(le(bytes, 4, 4), dataAt - 8 + data) << what;
    EXPECT_EQ(chunks.at("data").size, data) << what;
    if (isFloat) {
      EXPECT_EQ(le(bytes, chunks.at("fact").body, 4), static_cast<uint64_t>(frames)) << what;
    }
  }
}

// A file states the frames it holds, whatever it was told; a stream, what it was told. Both
// choose the container by what they were told.
TEST(WaveWriter, StatesTheSizesAStreamWasToldAndAFileHolds) {
  constexpr int64_t kHeld = 2500;
  for (const Format& f : kFormats) {
    for (const bool rf64 : {false, true}) {
      const int64_t told = rf64 ? framesPastRiff(f) : 3000;
      for (const auto sizes : {WaveWriter::Sizes::Told, WaveWriter::Sizes::Written}) {
        std::stringstream out;
        WaveWriter writer(out, sizes, told, kRate, f.format);
        feed(writer, kHeld);
        ASSERT_TRUE(writer.finish());
        const std::string bytes = out.str();
        const bool file = sizes == WaveWriter::Sizes::Written;
        const std::string what = std::string(f.name) + (rf64 ? " RF64" : " RIFF") +
                                 (file ? " file" : " stream");
        expectHeader(bytes, f, rf64, file ? kHeld : told, what);
        EXPECT_EQ(bytes.size(), chunksOf(bytes).at("data").body + kHeld * f.bits / 4) << what;
      }
    }
  }
}

// The last frame that keeps the data and the header within 32-bit sizes stays RIFF.
TEST(WaveWriter, RiffGivesWayToRf64WhereTheDataWouldNotFitItsSizes) {
  for (const Format& f : kFormats) {
    const int64_t largest = framesPastRiff(f) - 1;
    EXPECT_FALSE(WaveHeader(f.format, kRate, largest).isRf64()) << f.name;
    EXPECT_TRUE(WaveHeader(f.format, kRate, largest + 1).isRf64()) << f.name;
    const std::vector<uint8_t> header = WaveHeader(f.format, kRate, largest).bytes(largest);
    const uint64_t riff = le(std::string(header.begin(), header.end()), 4, 4);
    EXPECT_EQ(riff, header.size() - 8 + static_cast<uint64_t>(largest) * f.bits / 4) << f.name;
  }
}

TEST(WaveWriter, NothingIsWrittenBeforeTheFirstBlockAndAHeaderWithoutOne) {
  for (const auto sizes : {WaveWriter::Sizes::Told, WaveWriter::Sizes::Written}) {
    std::stringstream out;
    WaveWriter writer(out, sizes, 100, kRate, SampleFormat::Pcm16);
    EXPECT_EQ(out.str(), "");
    ASSERT_TRUE(writer.finish());
    expectHeader(out.str(), kFormats[1], false, sizes == WaveWriter::Sizes::Told ? 100 : 0,
                 "no block");
  }
}

// Floats go out as they are, least significant byte first.
TEST(WaveWriter, FloatSamplesAreTheirOwnBits) {
  std::stringstream out;
  WaveWriter writer(out, WaveWriter::Sizes::Written, 2, kRate, SampleFormat::Float);
  const float left[] = {1.0f, -0.0f};
  const float right[] = {0x1.000002p-126f, -2.5f};
  ASSERT_TRUE(writer.take({0, 2, left, right, nullptr, nullptr}));
  ASSERT_TRUE(writer.finish());
  const std::string bytes = out.str();
  const size_t at = chunksOf(bytes).at("data").body;
  EXPECT_EQ(le(bytes, at, 4), 0x3F800000u);
  EXPECT_EQ(le(bytes, at + 4, 4), 0x00800001u);
  EXPECT_EQ(le(bytes, at + 8, 4), 0x80000000u);
  EXPECT_EQ(le(bytes, at + 12, 4), 0xC0200000u);
}

// Blocks until one fails, then the finish: whether all went through.
bool writesThrough(WaveWriter& writer) {
  constexpr int32_t kFrames = 4096;
  const std::vector<float> silence(kFrames, 0.0f);
  const RenderedBlock block{0, kFrames, silence.data(), silence.data(), nullptr, nullptr};
  bool ok = true;
  for (int i = 0; i < 8 && ok; ++i) ok = writer.take(block);
  return writer.finish() && ok;
}

// A full device, whether written as a file or as a stream: the failure shows, and the
// stream keeps the system's reason for it.
TEST(WaveWriter, AWriteThatFailsIsToldWithTheSystemsReason) {
  for (const auto sizes : {WaveWriter::Sizes::Told, WaveWriter::Sizes::Written}) {
    DescriptorStream device;
    std::string error;
    ASSERT_TRUE(device.open("/dev/full", error)) << error;
    WaveWriter writer(device, sizes, 8 * 4096, 44100, SampleFormat::Pcm16);
    EXPECT_FALSE(writesThrough(writer));
    EXPECT_EQ(streamFailure(device, ""), std::strerror(ENOSPC));
  }
}

// A stream that keeps the first bytes written and counts the rest, and goes back as a file
// does: a render past 4 GiB without the disk for it.
class CountingBuffer : public std::streambuf {
 public:
  static constexpr size_t kKept = 4096;
  std::string kept = std::string(kKept, '\0');
  int64_t end = 0;

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    for (std::streamsize i = 0; i < count && at_ + i < static_cast<int64_t>(kKept); ++i) {
      kept[static_cast<size_t>(at_ + i)] = bytes[i];
    }
    at_ += count;
    end = std::max(end, at_);
    return count;
  }
  int_type overflow(int_type c) override {
    const char byte = static_cast<char>(c);
    return c == traits_type::eof() ? traits_type::not_eof(c) : (xsputn(&byte, 1), c);
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
    at_ = (from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? at_ : end) + offset;
    return pos_type(at_);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  int64_t at_ = 0;
};

// The data passes 4 GiB: the sizes fill the ds64 chunk's 64 bits, which a file states at
// close from what it holds.
TEST(WaveWriter, AFilePast4GiBStatesItsSizesInDs64) {
  const Format& f = kFormats[0];
  const int64_t frames = framesPastRiff(f) + 1000;
  CountingBuffer buffer;
  std::ostream out(&buffer);
  WaveWriter writer(out, WaveWriter::Sizes::Written, frames + 77777, kRate, f.format);
  feed(writer, frames, 65536);
  ASSERT_TRUE(writer.finish());
  expectHeader(buffer.kept, f, true, frames, "float file past 4 GiB");
  EXPECT_EQ(buffer.end, 136 + frames * 8);
}

}  // namespace
