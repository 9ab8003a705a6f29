// Decoding a whole cached file in the player's 1024-frame refills: our decoders against
// libsndfile's sf_readf_float on the same file. "frame_time" is the time per frame.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "wave_file.h"

namespace {

// A whole multiple of kBlock, so each pass makes exactly 1024 full reads with no short one at the
// end.
constexpr int kFrames = 1 << 20;
constexpr int kBlock = 1024;

// Written once per format into the temporary folder, so every run reads it from the page cache.
std::string stereoFile(int subformat) {
  const std::string name = subformat == SF_FORMAT_PCM_16 ? "bench_16.wav" : "bench_24.wav";
  const std::string path = (std::filesystem::temp_directory_path() / ("quorrel-" + name)).string();
  SF_INFO info = {};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | subformat;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // The fixed seed gives the same samples on every call, so both decoders are timed on identical
  // data.
  std::mt19937 random(1);
  std::vector<int> samples(2 * kFrames);
  // The cast keeps all 32 bits, so the samples cover the full int range that sf_writef_int scales
  // down to the file's width.
  for (int& s : samples) s = static_cast<int>(random());
  sf_writef_int(file, samples.data(), kFrames);
  sf_close(file);
  return path;
}

// One iteration decodes kFrames frames; the counter scales that by the iterations and inverts the
// rate, giving seconds per frame. A pass of about 1.05 ms shows as roughly 1 ns.
void perFrame(benchmark::State& state) {
  state.counters["frame_time"] = benchmark::Counter(
      static_cast<double>(kFrames),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ours(benchmark::State& state, int subformat) {
  WaveFile wave;
  // The file is written and opened before the timed loop, so neither cost is measured. The frame
  // count must match because the loop and perFrame both assume kFrames.
  if (wave.open(stereoFile(subformat).c_str()) != WAVE_OK || wave.countFrames() != kFrames) {
    state.SkipWithError("cannot open the file");
    return;
  }
  std::vector<float> left(kBlock), right(kBlock);
  for (auto _ : state) {
    for (int at = 0; at < kFrames; at += kBlock) {
      wave.seekFrame(at);
      benchmark::DoNotOptimize(wave.read(left.data(), right.data(), kBlock));
    }
    benchmark::ClobberMemory();
  }
  perFrame(state);
}

void sndfile(benchmark::State& state, int subformat) {
  SF_INFO info = {};
  SNDFILE* file = sf_open(stereoFile(subformat).c_str(), SFM_READ, &info);
  if (!file) {
    state.SkipWithError("cannot open the file");
    return;
  }
  // libsndfile delivers interleaved frames, so one buffer holds both channels, where the other
  // benchmark fills two.
  std::vector<float> frames(2 * kBlock);
  for (auto _ : state) {
    for (int at = 0; at < kFrames; at += kBlock) {
      // Reads here are already sequential, but seeking before each one matches the seek and read
      // per refill in ours.
      sf_seek(file, at, SEEK_SET);
      benchmark::DoNotOptimize(sf_readf_float(file, frames.data(), kBlock));
    }
    benchmark::ClobberMemory();
  }
  sf_close(file);
  perFrame(state);
}

BENCHMARK_CAPTURE(ours, Stereo16, SF_FORMAT_PCM_16);
BENCHMARK_CAPTURE(sndfile, Stereo16, SF_FORMAT_PCM_16);
BENCHMARK_CAPTURE(ours, Stereo24, SF_FORMAT_PCM_24);
BENCHMARK_CAPTURE(sndfile, Stereo24, SF_FORMAT_PCM_24);

}  // namespace

BENCHMARK_MAIN();
