// ns per output sample of processPlay, at step 1.0 and at a step of about 1.41, against
//  - a floor in the same run: read and convert the file's frames a window at a time,
//    interpolate, write the four outputs;
//  - libsamplerate's linear converter on the same frames already in memory.
// The module reads its file through its window, as it does in a host.
//   ninja -C build/<native> play_loop_bench && build/<native>/bench/playback/play_loop_bench
#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "playback_module.h"
#include "test_wav.h"
#include "wave_file.h"

namespace {

constexpr int32_t kFrames = 10 * 44100;
constexpr int32_t kBlock = 512;
// Pitch 0.55 is half an octave up: a step of about 1.41, never an integer.
constexpr float kPitchOfStep[] = {0.5f, 0.55f};

const std::string& benchFile() {
  static const std::string path = rampWav(kFrames).writeTo(testPath("play_loop_bench.wav"));
  return path;
}

intptr_t QUORREL_CDECL quietHost(HostRecord*, int32_t opcode, int32_t, int32_t, intptr_t, float) {
  return opcode == HOST_GET_PIN_COUNT ? PLAYBACK_PIN_COUNT : 0;
}

struct Buffers {
  std::vector<float> in[6];
  std::vector<float> out[4];
  explicit Buffers(float pitch) {
    const float defaults[6] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, pitch};
    for (int i = 0; i < 6; ++i) in[i].assign(kBlock, defaults[i]);
    for (auto& o : out) o.assign(kBlock, 0.0f);
  }
};

struct Decoded {
  std::vector<float> left, right;
  Decoded() {
    WaveFile file;
    file.open(benchFile().c_str());
    left.resize(kFrames);
    right.resize(kFrames);
    file.seekFrame(0);
    file.read(left.data(), right.data(), kFrames);
  }
};

const Decoded& decoded() {
  static const Decoded frames;
  return frames;
}

double stepOf(float pitch) { return std::pow(2.0, (pitch - 0.5) * 10.0); }

void setRate(benchmark::State& state, int64_t samples) {
  state.counters["ns/sample"] = benchmark::Counter(
      static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProcessPlay(benchmark::State& state) {
  const float pitch = kPitchOfStep[state.range(0)];
  Buffers b(pitch);
  auto* module = new PlaybackModule(&quietHost, 0);
  module->record()->dispatcherEntry(module->record(), MOD_SET_BLOCK_SIZE, 0, kBlock, nullptr, 0);
  module->record()->dispatcherEntry(module->record(), MOD_OPEN, 0, 0, nullptr, 0);
  std::snprintf(module->resolvedPath, sizeof module->resolvedPath, "%s", benchFile().c_str());
  ModuleEvent load{0, EVENT_PIN_STATUS, STREAM_ONE_OFF, 0, PIN_WAVE_FILE};
  module->record()->eventEntry(module, &load);
  module->repeat = 0;
  float** const in[6] = {&module->gateIn,     &module->rewindIn, &module->filePosIn,
                         &module->startAdjIn, &module->endAdjIn, &module->pitchIn};
  for (int i = 0; i < 6; ++i) *in[i] = b.in[i].data();
  module->outLeft = b.out[0].data();
  module->outRight = b.out[1].data();
  module->filePosOut = b.out[2].data();
  module->playLengthOut = b.out[3].data();
  const double end = kFrames - 2.0 * kBlock * stepOf(pitch);
  int64_t samples = 0;
  for (auto _ : state) {
    if (module->playPos > end) module->playPos = 0.0;
    module->processPlay(0, kBlock);
    benchmark::DoNotOptimize(b.out[0].data());
    samples += kBlock;
  }
  setRate(state, samples);
  module->record()->dispatcherEntry(module->record(), MOD_CLOSE, 0, 0, nullptr, 0);
}

// The least a sample can cost: read the file in windows of 1024 frames (one seek and one
// read each, which decodes them to float), convert the position to a frame, interpolate,
// write four outputs.
void BM_Floor(benchmark::State& state) {
  const float pitch = kPitchOfStep[state.range(0)];
  Buffers b(pitch);
  WaveFile file;
  file.open(benchFile().c_str());
  std::vector<float> left(1024), right(1024);
  int32_t first = 0;
  int32_t end = 0;  // the window holds positions [first, end)
  const auto step = static_cast<float>(stepOf(pitch));
  const double last = kFrames - 2.0 * kBlock * step;
  double position = 0.0;
  int64_t samples = 0;
  for (auto _ : state) {
    if (position > last) position = 0.0;
    for (int32_t i = 0; i < kBlock; ++i) {
      if (!(position >= first && position < end)) {
        first = static_cast<int32_t>(position);
        file.seekFrame(first);
        end = first + file.read(left.data(), right.data(), 1024) - 1;
      }
      const double offset = position - first;
      const auto slot = static_cast<int32_t>(offset);
      const double f = offset - slot;
      b.out[0][i] = static_cast<float>(left[slot] + (left[slot + 1] - left[slot]) * f);
      b.out[1][i] = static_cast<float>(right[slot] + (right[slot + 1] - right[slot]) * f);
      position += step;
      b.out[2][i] = static_cast<float>(position * 1e-6);
      b.out[3][i] = b.in[5][i];
    }
    benchmark::DoNotOptimize(b.out[0].data());
    samples += kBlock;
  }
  setRate(state, samples);
}

// libsamplerate's linear converter over the same frames, interleaved, in one call per
// block of output.
void BM_LibsamplerateLinear(benchmark::State& state) {
  const double step = stepOf(kPitchOfStep[state.range(0)]);
  const Decoded& frames = decoded();
  std::vector<float> interleaved(2 * static_cast<size_t>(kFrames));
  for (int32_t k = 0; k < kFrames; ++k) {
    interleaved[2 * k] = frames.left[k];
    interleaved[2 * k + 1] = frames.right[k];
  }
  std::vector<float> output(2 * kBlock);
  const auto inputFrames = static_cast<long>(std::ceil(kBlock * step)) + 2;
  long first = 0;
  int64_t samples = 0;
  for (auto _ : state) {
    if (first + inputFrames >= kFrames) first = 0;
    SRC_DATA data{};
    data.data_in = interleaved.data() + 2 * first;
    data.input_frames = inputFrames;
    data.data_out = output.data();
    data.output_frames = kBlock;
    data.src_ratio = 1.0 / step;
    src_simple(&data, SRC_LINEAR, 2);
    first += data.input_frames_used;
    benchmark::DoNotOptimize(output.data());
    samples += data.output_frames_gen;
  }
  setRate(state, samples);
}

BENCHMARK(BM_ProcessPlay)->Arg(0)->Arg(1)->ArgName("nonIntegerStep");
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->ArgName("nonIntegerStep");
BENCHMARK(BM_LibsamplerateLinear)->Arg(0)->Arg(1)->ArgName("nonIntegerStep");

}  // namespace

BENCHMARK_MAIN();
