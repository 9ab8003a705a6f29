// Float output carries the fmt chunk readers expect of data other than integer PCM: 18
// bytes ending in an extension size of 0, with a fact chunk in a WAVE file, as WAVE and
// as RF64, and libsndfile and sox read it back without a word.
#include "float_fmt_chunk.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "render_fixture.h"
#include "test_wav.h"

namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes from the last byte down to the first, so the bytes 12 00 00 00 in hex give 18. The cast
// keeps a byte above 0x7F from being sign-extended into the higher bits. The caller must make sure
// that at + width lies within the bytes.
uint32_t le(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Offsets of the chunks by id, up to the data chunk.
std::map<std::string, size_t> chunksOf(const std::string& bytes) {
  std::map<std::string, size_t> chunks;
  // Starts past the 12 bytes of RIFF or RF64 header. The walk ends at the data chunk before its
  // size is read, because in RF64 that 32-bit field does not hold the real length.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    chunks[bytes.substr(at, 4)] = at;
    if (bytes.compare(at, 4, "data") == 0) break;
    const uint32_t size = le(bytes, at + 4, 4);
    // An odd body has a pad byte that its size leaves out: a size of 3 moves on by 12.
    at += 8 + size + (size & 1);
  }
  return chunks;
}

// The chunk's body starts 8 bytes after its id, so the bits per sample are at 8 + 14 and the
// extension size at 8 + 16. A failed ASSERT leaves this function only; the calling test goes on.
void expectFmtWithExtensionSize(const std::string& bytes, const char* what) {
  const auto chunks = chunksOf(bytes);
  ASSERT_EQ(chunks.count("fmt "), 1u) << what;
  ASSERT_EQ(chunks.count("data"), 1u) << what;
  const size_t fmt = chunks.at("fmt ");
  EXPECT_EQ(le(bytes, fmt + 4, 4), 18u) << what;
  EXPECT_EQ(le(bytes, fmt + 8, 2), 3u) << what << ": IEEE float";
  EXPECT_EQ(le(bytes, fmt + 8 + 14, 2), 32u) << what;
  EXPECT_EQ(le(bytes, fmt + 8 + 16, 2), 0u) << what << ": extension size";
  if (bytes.compare(0, 4, "RIFF") == 0) {
    EXPECT_EQ(chunks.count("fact"), 1u) << what;
  }
}

// sox's complaints go to standard error; -V2 keeps its warnings and nothing more.
std::string soxSays(const std::string& path) {
  const std::string command = "sox -V2 '" + path + "' -t null /dev/null 2>&1";
  std::string said;
  FILE* pipe = popen(command.c_str(), "r");
  // Any text counts as a complaint, so a pipe that fails to open fails the test instead of passing
  // as silence.
  if (pipe == nullptr) return "sox did not run";
  char line[512];
  while (fgets(line, sizeof line, pipe) != nullptr) said += line;
  pclose(pipe);
  return said;
}

TEST(FloatFmtChunk, LibsndfilesWaveAndRf64HeadersTakeTheExtensionSizeInPlace) {
  const float frames[] = {0.0f, 0.5f, -0.25f, 1.0f, 0.125f, -1.0f};
  for (const int container : {SF_FORMAT_WAV, SF_FORMAT_RF64}) {
    const std::string path = scratchPath(container == SF_FORMAT_WAV ? "float.wav" : "float.rf64");
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = container | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    ASSERT_EQ(sf_writef_float(file, frames, 3), 3);
    sf_close(file);

    // Read after sf_close, when libsndfile has finished the header and its sizes.
    const std::string before = bytesOf(path);
    std::string header = before;
    ASSERT_TRUE(giveFloatFmtItsExtensionSize(header)) << path;
    // Told not to, libsndfile still writes one into RF64; none must be left.
    EXPECT_EQ(turnPeakChunkIntoPadding(header), container == SF_FORMAT_RF64) << path;
    EXPECT_EQ(chunksOf(header).count("PEAK"), 0u) << path;
    // The fmt body grows to 18 bytes, yet neither the file's length nor the data's offset may
    // change: the room has to come from within the header.
    ASSERT_EQ(header.size(), before.size());
    EXPECT_EQ(chunksOf(header).at("data"), chunksOf(before).at("data")) << path;
    EXPECT_EQ(header.substr(chunksOf(header).at("data")),
              before.substr(chunksOf(before).at("data")));
    expectFmtWithExtensionSize(header, path.c_str());
    std::string twice = header;
    EXPECT_FALSE(giveFloatFmtItsExtensionSize(twice)) << "already in the 18-byte form";
    EXPECT_EQ(twice, header);
    // The patched bytes replace the file before it is opened again, so libsndfile and sox below
    // judge the new header and not the one libsndfile wrote.
    std::ofstream(path, std::ios::binary) << header;

    SF_INFO readInfo{};
    SNDFILE* back = sf_open(path.c_str(), SFM_READ, &readInfo);
    ASSERT_NE(back, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(readInfo.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
    EXPECT_EQ(readInfo.format & SF_FORMAT_TYPEMASK, container);
    float read[6] = {};
    EXPECT_EQ(sf_readf_float(back, read, 3), 3);
    sf_close(back);
    // Exact equality is right here, as the samples are stored as the same 32-bit floats that were
    // written.
    EXPECT_TRUE(std::equal(std::begin(frames), std::end(frames), read)) << path;
    EXPECT_EQ(soxSays(path), "") << path;
  }
}

TEST(FloatFmtChunk, IntegerPcmAndOtherBytesAreLeftAlone) {
  std::string pcm = bytesOf(rampWav(10).writeTo(scratchPath("pcm-fmt.wav")));
  const std::string kept = pcm;
  EXPECT_FALSE(giveFloatFmtItsExtensionSize(pcm));
  EXPECT_EQ(pcm, kept);
  const char cut[] = "RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x03\0";
  // The explicit length keeps the zeros inside the literal and drops only its terminator. That
  // leaves 22 bytes: the fmt chunk states a body of 16 but has just the 2 bytes of its format tag,
  // 3 for float.
  std::string garbage(cut, sizeof cut - 1);  // a float fmt chunk cut short
  EXPECT_FALSE(giveFloatFmtItsExtensionSize(garbage));
}

TEST(FloatFmtChunk, RenderedFilesAndStreamsReadBackWithoutAWordFromSox) {
  const std::string input = rampWav(3000).writeTo(scratchPath("fmt-in.wav"));
  const std::string file = scratchPath("fmt-out.wav");
  ToolRun run = runTool({input, "-o", file, "--repeat", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectFmtWithExtensionSize(bytesOf(file), "file");
  EXPECT_EQ(soxSays(file), "");

  // With "-" as the output the render lands in run.out. Input and options are those of the run
  // above, which is what makes a byte for byte comparison possible.
  run = runTool({input, "-o", "-", "--repeat", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectFmtWithExtensionSize(run.out, "stream");
  EXPECT_EQ(run.out, bytesOf(file)) << "a stream carries the file's very bytes";
}

}  // namespace
