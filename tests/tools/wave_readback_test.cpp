// What the tool writes reads back in other programs without a word from any of them, and
// with the very samples the file holds: every format, from mono and stereo input, to a file
// and to a stream, short and past 4 GiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "outside_readers.h"
#include "render_fixture.h"
#include "test_wav.h"
#include "wave_writer.h"

namespace {

struct Format {
  const char* option;
  SampleFormat format;
  int bits;
};
const Format kFormats[] = {
    {"float", SampleFormat::Float, 32}, {"16", SampleFormat::Pcm16, 16}, {"24", SampleFormat::Pcm24, 24}};

// The data chunk's body: the rest of the file after its header, as the tool writes it.
std::string samplesOf(const std::string& bytes) {
  const size_t data = bytes.find("data", 12);
  return data == std::string::npos ? "" : bytes.substr(data + 8);
}

std::vector<float> floatsOf(const std::string& bytes) {
  std::vector<float> values(bytes.size() / 4);
  std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

// sox holds every sample as a 32-bit integer: floats come back through it rounded to
// a float's step at full scale, 2^-24, and no closer.
void expectSoxFloats(const std::string& read, const std::string& samples, const std::string& who) {
  const std::vector<float> got = floatsOf(read), written = floatsOf(samples);
  ASSERT_EQ(got.size(), written.size()) << who;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_NEAR(got[i], written[i], 0x1p-24) << who << ", sample " << i;
  }
}

void expectCleanReadings(const std::vector<Reading>& readings, const std::string& samples,
                         int64_t frames, bool floats, const std::string& what) {
  for (const Reading& r : readings) {
    const std::string who = what + ", " + r.reader;
    EXPECT_TRUE(r.ran) << who << ": " << r.warnings;
    EXPECT_EQ(r.warnings, "") << who;
    if (r.frames >= 0) {
      EXPECT_EQ(r.frames, frames) << who;
    }
    if (!r.hasSamples) continue;
    if (floats && r.reader == "sox") {
      expectSoxFloats(r.samples, samples, who);
    } else {
      EXPECT_EQ(r.samples.size(), samples.size()) << who;
      EXPECT_TRUE(r.samples == samples) << who;
    }
  }
}

TEST(WaveReadback, RendersReadBackCleanlyEverywhere) {
  constexpr int32_t kFrames = 3000;
  for (const Format& f : kFormats) {
    for (const int channels : {1, 2}) {
      const std::string in = rampWav(kFrames, channels, channels == 1 ? 16 : 24)
                                 .writeTo(scratchPath("readback-in.wav"));
      for (const bool stream : {false, true}) {
        const std::string what = std::string(f.option) + (channels == 1 ? " from mono" : " from stereo") +
                                 (stream ? " to a stream" : " to a file");
        const std::string path = scratchPath("readback-out.wav");
        const ToolRun run = runTool({in, "-o", stream ? "-" : path, "--format", f.option,
                                     "--repeat", "off", "--pitch", "0:5,0.03~6"});
        ASSERT_EQ(run.exitCode, 0) << what << ": " << run.err;
        if (stream) std::ofstream(path, std::ios::binary) << run.out;
        const std::string bytes = contentOf(path);
        const std::string samples = samplesOf(bytes);
        ASSERT_FALSE(samples.empty()) << what;
        const int64_t frames = static_cast<int64_t>(samples.size()) / (f.bits / 4);
        expectCleanReadings(readEverywhere(path, f.bits, false, {stream, true}), samples, frames,
                            f.bits == 32, what);
      }
    }
  }
}

// A file whose runs of zeros are holes: a render past 4 GiB of silence, but for a ramp at
// either end, takes little of the disk.
class SparseFileBuffer : public std::streambuf {
 public:
  explicit SparseFileBuffer(const std::string& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
  ~SparseFileBuffer() override { ::close(fd_); }
  bool close() { return ::ftruncate(fd_, end_) == 0; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const bool zeros = std::all_of(bytes, bytes + count, [](char b) { return b == 0; });
    if (!zeros && ::pwrite(fd_, bytes, static_cast<size_t>(count), at_) != count) return 0;
    at_ += count;
    end_ = std::max(end_, at_);
    return count;
  }
  int_type overflow(int_type c) override {
    const char byte = static_cast<char>(c);
    return c == traits_type::eof() ? traits_type::not_eof(c) : (xsputn(&byte, 1), c);
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
    at_ = (from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? at_ : end_) + offset;
    return pos_type(at_);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  int fd_;
  off_t at_ = 0;
  off_t end_ = 0;
};

// Silence between two ramps, handed over in the render's blocks.
void feedPast4GiB(WaveWriter& writer, int64_t frames) {
  constexpr int32_t kBlock = 65536;
  std::vector<float> ramp(kBlock), silence(kBlock, 0.0f);
  for (int32_t i = 0; i < kBlock; ++i) ramp[i] = static_cast<float>(i % 2000 - 1000) / 1024.0f;
  for (int64_t first = 0; first < frames; first += kBlock) {
    const auto length = static_cast<int32_t>(std::min<int64_t>(kBlock, frames - first));
    const bool edge = first == 0 || first + kBlock >= frames;
    const float* left = edge ? ramp.data() : silence.data();
    ASSERT_TRUE(writer.take({first, length, left, left, nullptr, nullptr}));
  }
}

// RF64 past 4 GiB, read as a stream would be, through a pipe (sox, seeking in a file that
// large, reads the data 8 bytes at a time in search of chunks after it: half a minute): the
// readers that take RF64 count every frame and read to the end without a word. A stream
// told the frames states them as the file does once closed.
TEST(WaveReadback, RendersPast4GiBReadBackCleanlyAsRf64) {
  constexpr int64_t kDataBytes = 0x100000000LL + 0x100000;  // 4 GiB and 1 MiB
  for (const Format& f : kFormats) {
    const int frameBytes = f.bits / 4;
    const int64_t frames = kDataBytes / frameBytes;
    const std::string path = scratchPath("rf64.wav");
    {
      SparseFileBuffer buffer(path);
      std::ostream out(&buffer);
      WaveWriter writer(out, WaveWriter::Sizes::Written, frames, 44100, f.format);
      feedPast4GiB(writer, frames);
      ASSERT_TRUE(writer.finish()) << f.option;
      ASSERT_TRUE(buffer.close()) << f.option;
    }
    std::ifstream file(path, std::ios::binary);
    std::string head(4096, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    ASSERT_EQ(head.substr(0, 4), "RF64") << f.option;
    const size_t dataAt = head.find("data", 12) + 8;
    file.seekg(0, std::ios::end);
    EXPECT_EQ(static_cast<int64_t>(file.tellg()), static_cast<int64_t>(dataAt) + frames * frameBytes)
        << f.option;
    expectCleanReadings(readEverywhere(path, f.bits, true, {true, false}), "", frames, false,
                        f.option);
    std::remove(path.c_str());

    std::stringstream stream;
    WaveWriter streamed(stream, WaveWriter::Sizes::Told, frames, 44100, f.format);
    feedPast4GiB(streamed, 1);
    ASSERT_TRUE(streamed.finish());
    EXPECT_EQ(stream.str().substr(0, dataAt), head.substr(0, dataAt)) << f.option;
  }
}

}  // namespace
