// The reader against libsndfile, on files that sox and libsndfile wrote: the same frame
// count, the same loop points and, sample for sample, libsndfile's integers times our scale.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "wave_file.h"

namespace {

// Describes how one test file is made. A non-empty sox selects the sox command, and the fields
// from format on then keep their defaults.
struct Writer {
  std::string name;
  // sox's output options, or empty to have libsndfile write the file with `format`,
  // `channels`, `frames` and a loop when `loop` is set.
  std::string sox;
  // Appended directly after the output path on the command line, so it has to begin with a space.
  std::string soxEffects;
  int format = 0;
  int channels = 0;
  int frames = 0;
  bool loop = false;
  const char* title = nullptr;  // written into a LIST chunk
};

std::ostream& operator<<(std::ostream& out, const Writer& w) { return out << w.name; }

Writer bySox(const char* name, const char* options,
             const char* effects = " synth 0.3 whitenoise sine 300 gain -3") {
  return {name, options, effects};
}

// Leaves sox empty, which is what makes the test write the file through libsndfile.
Writer bySndfile(const char* name, int format, int channels, int frames, bool loop,
                 const char* title = nullptr) {
  return {name, "", "", format, channels, frames, loop, title};
}

// Writes 32-bit noise and lets libsndfile reduce it to the format's width. Returns false if the
// file cannot be created or closed.
bool writeWithSndfile(const Writer& w, const std::string& path) {
  SF_INFO info = {};
  info.samplerate = 22050;
  info.channels = w.channels;
  info.format = w.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  if (w.loop) {
    // The instrument carries the loop points, here 123 and 4567. It and the title are set before
    // any samples, so that they are in place when libsndfile writes the header.
    SF_INSTRUMENT instrument = {};
    instrument.basenote = 60;
    instrument.velocity_hi = 127;
    instrument.key_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0] = {SF_LOOP_FORWARD, 123, 4567, 0};
    sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
  }
  if (w.title) sf_set_string(file, SF_STR_TITLE, w.title);
  // The fixed seed gives the same samples on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<int> samples(static_cast<size_t>(w.frames * w.channels));
  for (int& s : samples) s = static_cast<int>(random());
  // Puts both extremes in every file: in the two channels of frame 0 for stereo, in frames 0 and 1
  // for mono. This needs at least two samples in total.
  samples[0] = INT32_MIN;
  samples[1] = INT32_MAX;
  sf_writef_int(file, samples.data(), w.frames);
  return sf_close(file) == 0;
}

struct Reference {
  SF_INFO info = {};
  std::vector<int> samples;
  int loopStart = 0;
  int loopEnd = 0;
};

// Reads the whole file as interleaved ints. If the open fails, the result comes back without
// samples, and the caller's check for a positive frame count stops the test. Without a loop both
// loop points stay 0, which the reader is expected to report as well.
Reference readWithSndfile(const std::string& path) {
  Reference ref;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &ref.info);
  if (!file) return ref;
  ref.samples.resize(static_cast<size_t>(ref.info.frames * ref.info.channels));
  sf_readf_int(file, ref.samples.data(), ref.info.frames);
  SF_INSTRUMENT instrument = {};
  if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE &&
      instrument.loop_count > 0) {
    ref.loopStart = static_cast<int>(instrument.loops[0].start);
    // libsndfile reports one past the end the file stores; the stored value is ours.
    ref.loopEnd = static_cast<int>(instrument.loops[0].end) - 1;
  }
  sf_close(file);
  return ref;
}

class AgainstSndfile : public testing::TestWithParam<Writer> {};

TEST_P(AgainstSndfile, ReadsTheSameFramesLoopAndSamples) {
  const Writer& w = GetParam();
  const std::string path = "reference_" + w.name + ".wav";
  if (w.sox.empty()) {
    ASSERT_TRUE(writeWithSndfile(w, path));
  } else {
    // -n gives sox an empty input, so the effects generate the sound. The default effects make 0.3
    // seconds at 44100 Hz, which is 13230 frames.
    const std::string command =
        "sox -V1 -r 44100 -n -r 44100 -e signed-integer " + w.sox + " " + path + w.soxEffects;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const Reference ref = readWithSndfile(path);
  ASSERT_GT(ref.info.frames, 0);

  WaveFile wave;
  ASSERT_EQ(wave.open(path.c_str()), WAVE_OK);
  ASSERT_EQ(wave.countFrames(), ref.info.frames);
  EXPECT_EQ(wave.sampleRate(), ref.info.samplerate);
  EXPECT_EQ(wave.loopStart(), ref.loopStart);
  EXPECT_EQ(wave.loopEnd(), ref.loopEnd);
  if (w.loop) {
    // If neither side found the loop, both would report 0 and the comparisons above would pass.
    // This check makes sure that a loop was really read.
    EXPECT_NE(wave.loopEnd(), 0);
  }

  const bool is24 = (ref.info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24;
  // sf_readf_int places samples at the top of a 32-bit int. Shifting right by 16 or 8 brings back
  // the stored integer: a 16-bit -1 arrives as 0xFFFF0000 and becomes -1 again.
  const int shift = is24 ? 8 : 16;
  const float scale = is24 ? SCALE_24 : SCALE_16;
  const int channels = ref.info.channels;
  std::vector<float> left(1024), right(1024);
  for (int at = 0; at < ref.info.frames; at += 1024) {
    wave.seekFrame(at);
    const int n = wave.read(left.data(), right.data(), 1024);
    // The last block is shorter: 5000 frames are read as four blocks of 1024 and one of 904.
    ASSERT_EQ(n, std::min<int>(1024, static_cast<int>(ref.info.frames) - at));
    for (int k = 0; k < n; ++k) {
      // Samples are interleaved, so a frame starts at its number times channels. For mono,
      // frame[channels - 1] is frame[0], which expects the same value on both sides.
      const int* frame = &ref.samples[static_cast<size_t>((at + k) * channels)];
      ASSERT_EQ(left[k], static_cast<float>(frame[0] >> shift) * scale) << "frame " << at + k;
      ASSERT_EQ(right[k], static_cast<float>(frame[channels - 1] >> shift) * scale)
          << "frame " << at + k;
    }
  }
}

// The odd frame counts in 24-bit mono give an odd number of data bytes, such as 4999 * 3 = 14997,
// after which RIFF puts a pad byte. The extensible and plain variants store the same kind of
// samples under different format headers.
INSTANTIATE_TEST_SUITE_P(
    Files, AgainstSndfile,
    testing::Values(
        bySox("Sox16Mono", "-b 16 -c 1"), bySox("Sox16Stereo", "-b 16 -c 2"),
        bySox("Sox24StereoExtensible", "-b 24 -c 2"), bySox("Sox24MonoExtensible", "-b 24 -c 1"),
        bySox("Sox24StereoPlain", "-b 24 -c 2 -t wavpcm"),
        bySox("Sox24MonoOddFramesPlain", "-b 24 -c 1 -t wavpcm", " synth 1001s sine 440 gain -3"),
        bySndfile("Sndfile16StereoWithLoop", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 5000, true),
        bySndfile("Sndfile24MonoOddFramesWithLoop", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 4999,
                  true),
        bySndfile("Sndfile24MonoOddFramesOddTitle", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 3001, true,
                  "odd"),
        bySndfile("Sndfile16MonoExtensibleWithLoop", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 1, 2500,
                  true),
        bySndfile("Sndfile24StereoExtensible", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 2047, false)),
    [](const testing::TestParamInfo<Writer>& info) { return info.param.name; });

}  // namespace
