/*
 * Times decoding and loading with Quorrel's code and with libsndfile, and prints the results as
 * table rows. registerFileBenchmarks has to run before the benchmarks do, and printFileRows after
 * them. Both build names through decodeName and loadName, so a row finds what was measured for it.
 * The bodies report through perUnit how many frames or loads one iteration covers, which the table
 * needs to work out time per unit.
 */
#include "file_benchmarks.h"

#include <sndfile.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "exports_player.h"
#include "wave_file.h"

namespace bench {

namespace {

// Frames per read. A file of 480000 frames takes 469 reads, and the last finds 768 frames left.
constexpr int32_t kRefill = 1024;
constexpr FileKind kDecoded[] = {FileKind::kStereo16, FileKind::kStereo24};

std::string decodeName(const char* who, FileKind kind) {
  return std::string("decode-") + who + "|" + formatOf(kind).label;
}
std::string loadName(const char* who, bool large) {
  return std::string("load-") + who + (large ? "|1GiB" : "|1MiB");
}

// Every benchmark here must call this once its loop is done: TableReporter ignores a run without a
// positive "units" counter.
void perUnit(benchmark::State& state, double units) { state.counters["units"] = units; }

void decodeOurs(benchmark::State& state, FileKind kind) {
  WaveFile wave;
  if (wave.open(benchFiles().instanceFile(kind, 0).c_str()) != WAVE_OK) {
    state.SkipWithError("cannot open the file");
    return;
  }
  std::vector<float> left(kRefill), right(kRefill);
  for (auto _ : state) {
    for (int32_t at = 0; at < kFileFrames; at += kRefill) {
      // Seeks ahead of each read although the reads are in order. decodeSndfile does the same, so
      // the two are compared on equal work.
      wave.seekFrame(at);
      benchmark::DoNotOptimize(wave.read(left.data(), right.data(), kRefill));
    }
    // Makes the compiler treat the decoded buffers as read, so that it can't drop the writes to
    // them.
    benchmark::ClobberMemory();
  }
  perUnit(state, kFileFrames);
}

void decodeSndfile(benchmark::State& state, FileKind kind) {
  SF_INFO info{};
  SNDFILE* file = sf_open(benchFiles().instanceFile(kind, 0).c_str(), SFM_READ, &info);
  if (file == nullptr) {
    state.SkipWithError("cannot open the file");
    return;
  }
  // libsndfile returns interleaved samples, so the buffer holds two per frame. That fits the
  // formats in kDecoded, which are both stereo; one with more channels would need more room.
  std::vector<float> frames(static_cast<size_t>(2) * kRefill);
  for (auto _ : state) {
    for (int32_t at = 0; at < kFileFrames; at += kRefill) {
      sf_seek(file, at, SEEK_SET);
      benchmark::DoNotOptimize(sf_readf_float(file, frames.data(), kRefill));
    }
    benchmark::ClobberMemory();
  }
  sf_close(file);
  perUnit(state, kFileFrames);
}

// A host's load: the file pin changes, the module resolves the name, opens and counts.
void loadOurs(benchmark::State& state, bool large) {
  const std::string path = large ? benchFiles().largeFile() : benchFiles().smallFile();
  ExportsPlayer player;
  // The player is started once, outside the timed loop, so an iteration covers the load alone and
  // not the making of an instance.
  if (!player.start(loadedLibrary(), {1, 1024, Step::kOne, FileKind::kStereo16, false}, 0)) {
    state.SkipWithError("the module would not start");
    return;
  }
  // The player keeps the pointer and not a copy, so path has to outlive these calls.
  for (auto _ : state) player.load(&path);
  perUnit(state, 1);
}

// The reader alone: open, walk the chunks, count the frames, close.
void loadReader(benchmark::State& state, bool large) {
  const std::string path = large ? benchFiles().largeFile() : benchFiles().smallFile();
  for (auto _ : state) {
    // Constructed inside the loop so that each iteration starts from a fresh reader and its
    // destruction is timed too.
    WaveFile wave;
    if (wave.open(path.c_str()) == WAVE_OK) benchmark::DoNotOptimize(wave.countFrames());
  }
  perUnit(state, 1);
}

void loadSndfile(benchmark::State& state, bool large) {
  const std::string path = large ? benchFiles().largeFile() : benchFiles().smallFile();
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    benchmark::DoNotOptimize(info.frames);
    if (file != nullptr) sf_close(file);
  }
  perUnit(state, 1);
}

std::string row(const char* label, const Summary& ours, const Summary& theirs, double scale) {
  // Four empty cells after the ratio fill the row up to the play table's eight columns. The scale
  // changes the two times but not the ratio, which has no unit.
  return std::string("| ") + label + " | " + withSpread(ours, scale) + " | " +
         withSpread(theirs, scale) + " | " + ratioOf(ours, theirs) + " | | | | |\n";
}

}  // namespace

void registerFileBenchmarks(int repetitions, bool smoke) {
  // A decode covers 480000 frames and a load is a single short operation, so loads get far more
  // iterations.
  const int64_t decodeIterations = smoke ? 1 : 4;
  const int64_t loadIterations = smoke ? 5 : 300;
  for (FileKind kind : kDecoded) {
    benchmark::RegisterBenchmark(decodeName("ours", kind).c_str(), decodeOurs, kind)
        ->Iterations(decodeIterations)
        ->Repetitions(repetitions);
    benchmark::RegisterBenchmark(decodeName("sndfile", kind).c_str(), decodeSndfile, kind)
        ->Iterations(decodeIterations)
        ->Repetitions(repetitions);
  }
  for (bool large : {false, true}) {
    benchmark::RegisterBenchmark(loadName("ours", large).c_str(), loadOurs, large)
        ->Iterations(loadIterations)
        ->Repetitions(repetitions);
    benchmark::RegisterBenchmark(loadName("reader", large).c_str(), loadReader, large)
        ->Iterations(loadIterations)
        ->Repetitions(repetitions);
    benchmark::RegisterBenchmark(loadName("sndfile", large).c_str(), loadSndfile, large)
        ->Iterations(loadIterations)
        ->Repetitions(repetitions);
  }
}

void printFileRows(const TableReporter& table) {
  for (FileKind kind : kDecoded) {
    const std::string label = std::string("decode ") + formatOf(kind).label +
                              ", ns/frame: Quorrel, libsndfile, Quorrel / libsndfile";
    std::printf("%s", row(label.c_str(), summarise(table.of(decodeName("ours", kind)).nanos),
                          summarise(table.of(decodeName("sndfile", kind)).nanos), 1.0)
                          .c_str());
  }
  // Indexed by `large`: 0 is the 1 MiB file and 1 the 1 GiB file, kept for the ratio after the
  // loop.
  Summary ours[2];
  for (bool large : {false, true}) {
    ours[large] = summarise(table.of(loadName("ours", large)).nanos);
    const Summary sndfile = summarise(table.of(loadName("sndfile", large)).nanos);
    const std::string size = large ? "1 GiB" : "1 MiB";
    const std::string pin = "load " + size + ", µs: Quorrel's file pin, sf_open, ratio";
    // The times are in nanoseconds, and 1e-3 shows them in microseconds: 25000 becomes 25.00.
    std::printf("%s", row(pin.c_str(), ours[large], sndfile, 1e-3).c_str());
    const std::string reader = "load " + size + ", µs: WaveFile open and count, sf_open, ratio";
    std::printf("%s", row(reader.c_str(), summarise(table.of(loadName("reader", large)).nanos),
                          sndfile, 1e-3)
                          .c_str());
  }
  // A ratio near 1 means that the time to load does not grow with the file's length.
  std::printf("| load, Quorrel 1 GiB / 1 MiB | %s | | | | | | |\n",
              ratioOf(ours[1], ours[0]).c_str());
}

}  // namespace bench
