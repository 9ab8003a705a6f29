// The one benchmark of the module's cost, through its exports as a host reaches it, against
// the floor of the least work a sample needs and against libsamplerate and libsndfile, all
// in one run. Prints one table (markdown) with the machine it ran on.
//   scripts/bench            the full run, a few minutes
//   quorrel_bench --folder DIR [--smoke] [--samples N] [--library PATH] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "allocation_count.h"
#include "bench_files.h"
#include "bench_table.h"
#include "exports_player.h"
#include "file_benchmarks.h"
#include "floor_player.h"
#include "play_case.h"
#include "reload_allocations.h"
#include "src_linear_player.h"

namespace bench {
namespace {

// What the command line sets beyond the benchmark library's own flags. With samples at 0 the
// built-in amount of work per repetition stands.
struct Options {
  std::string folder;
  std::string library = QUORREL_LIBRARY_PATH;
  bool smoke = false;
  int64_t samples = 0;
};

// Null until run() has loaded it. loadedLibrary() dereferences it unchecked, so nothing may make a
// player before then.
std::shared_ptr<ModuleLibrary> library;
}  // namespace

const ModuleLibrary& loadedLibrary() { return *library; }

namespace {
// Sets how many iterations registerPlay asks for. run() may change it, and must do so before it
// registers the cases.
int64_t samplesPerRepetition = 1 << 22;

// The order matters: registration and the printed columns both pick players by index, 0 for the
// module, 1 for the floor and 2 for SRC.
constexpr const char* kPlayers[] = {"quorrel", "floor", "src"};
// Registration and table lookup both build the name here, which is what lets a row find its
// measurements.
std::string benchName(const char* player, const PlayCase& c) {
  return std::string(player) + "|" + caseLabel(c);
}

// Times one block from each of c.instances players per iteration. Player needs a process() method,
// and start(player, k) readies the k-th player and returns false on failure.
template <class Player, class Start>
void playFleet(benchmark::State& state, const PlayCase& c, Start start) {
  std::vector<std::unique_ptr<Player>> fleet;
  for (int32_t k = 0; k < c.instances; ++k) {
    fleet.push_back(std::make_unique<Player>());
    if (!start(*fleet.back(), k)) {
      // TableReporter drops a run that ended in an error, so the case shows as n/a instead of a
      // wrong time.
      state.SkipWithError("the player would not start");
      return;
    }
  }
  // Three rounds outside the timed loop and ahead of the allocation count, so that what a player
  // does only in its first blocks weighs on neither.
  for (int round = 0; round < 3; ++round) {
    for (auto& player : fleet) player->process();
  }
  const int64_t before = countedSoFar().allocations;
  {
    // Lives just as long as the timed loop, which keeps the fleet's construction and the warm-up
    // out of the count.
    CountingAllocations counting;
    for (auto _ : state) {
      for (auto& player : fleet) player->process();
    }
  }
  const double calls = static_cast<double>(state.iterations()) * c.instances;
  // Samples per iteration, by which TableReporter divides the time. 100 instances with blocks of
  // 64 give 6400. Allocations are divided by the number of process() calls instead, so they come
  // out per block.
  state.counters["units"] = static_cast<double>(c.instances) * c.block;
  state.counters["allocations"] = static_cast<double>(countedSoFar().allocations - before) / calls;
}

void registerPlay(const PlayCase& c, int repetitions) {
  const int64_t perIteration = int64_t{c.instances} * c.block;
  // Keeps the samples per repetition about equal across cases: of 4194304 samples, one instance at
  // 64 gets 65536 iterations and 1000 instances at 1024 get 4. The lower bound of 1 covers a small
  // --samples.
  const int64_t iterations = std::max<int64_t>(1, samplesPerRepetition / perIteration);
  auto add = [&](const char* player, auto run) {
    benchmark::RegisterBenchmark(benchName(player, c).c_str(), run)
        ->Iterations(iterations)
        ->Repetitions(repetitions);
  };
  // The case is captured by value because the benchmark runs long after registerPlay has returned.
  add(kPlayers[0], [c](benchmark::State& state) {
    playFleet<ExportsPlayer>(state, c,
                             [&](ExportsPlayer& p, int32_t k) { return p.start(*library, c, k); });
  });
  add(kPlayers[1], [c](benchmark::State& state) {
    playFleet<FloorPlayer>(state, c, [&](FloorPlayer& p, int32_t k) { return p.start(c, k); });
  });
  // SRC is compared on forward play without Repeat. Other cases register no such benchmark, and
  // their SRC cells read n/a.
  if (stepOf(c.step) > 0 && !c.repeat) {
    add(kPlayers[2], [c](benchmark::State& state) {
      playFleet<SrcLinearPlayer>(state, c,
                                 [&](SrcLinearPlayer& p, int32_t k) { return p.start(c, k); });
    });
  }
}

// The full run has 59 cases: 45 of plain 16-bit stereo, 6 with Repeat and 8 in the other two
// formats. Smoke has 4, which still touch reverse play, Repeat and 24-bit.
std::vector<PlayCase> playCases(bool smoke) {
  std::vector<PlayCase> cases;
  const auto S16 = FileKind::kStereo16;
  if (smoke) {
    for (Step step : {Step::kOne, Step::kReverse}) cases.push_back({2, 64, step, S16, false});
    cases.push_back({2, 64, Step::kOne, S16, true});
    cases.push_back({1, 64, Step::kOne, FileKind::kStereo24, false});
    return cases;
  }
  for (int32_t instances : {1, 100, 1000}) {
    for (int32_t block : {64, 256, 1024}) {
      for (Step step :
           {Step::kOne, Step::kRateChange, Step::kHalf, Step::kDouble, Step::kReverse}) {
        cases.push_back({instances, block, step, S16, false});
      }
    }
  }
  for (int32_t instances : {1, 100, 1000}) {
    for (int32_t block : {64, 1024}) cases.push_back({instances, block, Step::kOne, S16, true});
  }
  for (FileKind kind : {FileKind::kStereo24, FileKind::kMono16}) {
    for (int32_t instances : {1, 100}) {
      for (int32_t block : {64, 1024}) cases.push_back({instances, block, Step::kOne, kind, false});
    }
  }
  return cases;
}

// What one instance holds once it has played its first block, from makeModule on.
double kibPerInstance() {
  constexpr int32_t kInstances = 100;
  const PlayCase c{kInstances, 1024, Step::kOne, FileKind::kStereo16, false};
  std::vector<std::unique_ptr<ExportsPlayer>> fleet;
  // All host-side buffers and paths are prepared before the first reading, so that the difference
  // holds what open() and the first block allocate.
  for (int32_t k = 0; k < kInstances; ++k) {
    fleet.push_back(std::make_unique<ExportsPlayer>());
    fleet.back()->prepare(c, k);
  }
  const int64_t before = countedSoFar().bytesLive;
  {
    CountingAllocations counting;
    for (auto& player : fleet) {
      if (!player->open(*library)) return 0.0;
      player->process();
    }
  }
  // Read while the fleet is still alive, so its memory counts as live. Growth of 2048000 bytes
  // over 100 instances gives 20 KiB each.
  return static_cast<double>(countedSoFar().bytesLive - before) / kInstances / 1024.0;
}

std::string machineLine() {
  std::string cpu = "unknown processor";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) {
      // Skips the colon and the space after it. Without a matching line the text stays "unknown
      // processor".
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname system{};
  uname(&system);
  return cpu + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, " +
         system.sysname + " " + system.release + ", gcc " + __VERSION__;
}

// How many instances one core could play in real time: at 10 ns per sample, 1e9 / (10 * 48000) is
// about 2083. Without a measurement it is 0.
double perCore(const Summary& nanos) { return nanos.valid ? 1e9 / (nanos.median * 48000.0) : 0; }

void printPlayRows(const TableReporter& table, const std::vector<PlayCase>& cases) {
  std::printf(
      "| case | Quorrel ns/sample | floor ns/sample | Quorrel / floor | SRC_LINEAR ns/sample "
      "| Quorrel / SRC | instances per core at 48 kHz, Quorrel / floor | allocations per block "
      "|\n|---|---|---|---|---|---|---|---|\n");
  // A case that did not run, say because of a filter flag, still gets its row: of() returns an
  // empty Measured, which ends as n/a.
  for (const PlayCase& c : cases) {
    const Measured& ours = table.of(benchName(kPlayers[0], c));
    const Summary q = summarise(ours.nanos);
    const Summary f = summarise(table.of(benchName(kPlayers[1], c)).nanos);
    const Summary s = summarise(table.of(benchName(kPlayers[2], c)).nanos);
    const Summary a = summarise(ours.allocations);
    std::printf("| %s | %s | %s | %s | %s | %s | %.0f / %.0f | %.3g |\n", caseLabel(c).c_str(),
                withSpread(q).c_str(), withSpread(f).c_str(), ratioOf(q, f).c_str(),
                withSpread(s).c_str(), ratioOf(q, s).c_str(), perCore(q), perCore(f),
                a.valid ? a.median : 0.0);
  }
}

// A call's cost beyond its samples: what blocks of 64 cost more per sample than blocks of
// 1024, times 64.
void printCallCost(const TableReporter& table, const std::vector<PlayCase>& cases) {
  for (const PlayCase& c : cases) {
    // Takes the single-instance, 64-sample, plain 16-bit stereo cases and pairs each with its
    // 1024-sample twin. The smoke cases contain none, so a smoke run prints no rows here.
    if (c.instances != 1 || c.block != 64 || c.repeat || c.kind != FileKind::kStereo16) continue;
    PlayCase large = c;
    large.block = 1024;
    for (int player = 0; player < 2; ++player) {
      const Summary small = summarise(table.of(benchName(kPlayers[player], c)).nanos);
      const Summary big = summarise(table.of(benchName(kPlayers[player], large)).nanos);
      if (!small.valid || !big.valid) continue;
      // With medians of 10 ns at 64 and 8 ns at 1024, the row shows (10 - 8) * 64 = 128 ns.
      std::printf("| call cost beyond its samples, %s, step %s | %.0f ns | | | | | | |\n",
                  player == 0 ? "Quorrel" : "floor", stepLabel(c.step),
                  (small.median - big.median) * 64);
    }
  }
}

// Returns 2 on a missing folder argument, 1 when the files or the library can't be had, and 0 once
// the table is printed. Files and library come before registration, and registration before the
// run.
int run(int argc, char** argv) {
  Options options;
  // Repetitions of all benchmarks run in a shuffled order, so that a machine whose load
  // changes during the run weighs on every case alike and the ratios hold.
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> rest{argv[0], interleave};
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--smoke") == 0) {
      options.smoke = true;
    } else if (std::strcmp(argv[k], "--folder") == 0 && k + 1 < argc) {
      options.folder = argv[++k];
    } else if (std::strcmp(argv[k], "--samples") == 0 && k + 1 < argc) {
      options.samples = std::atoll(argv[++k]);  // per repetition, for profiling runs
    } else if (std::strcmp(argv[k], "--library") == 0 && k + 1 < argc) {
      options.library = argv[++k];
    } else {
      // Everything else goes on to the benchmark library, including one of the flags above that
      // came last with no value after it.
      rest.push_back(argv[k]);
    }
  }
  if (options.folder.empty()) {
    std::fprintf(stderr,
                 "usage: quorrel_bench --folder DIR [--smoke] [--samples N] [--library PATH]\n");
    return 2;
  }
  if (!benchFiles().prepare(options.folder)) return 1;
  std::string error;
  library = ModuleLibrary::load(options.library, error);
  if (library == nullptr) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    return 1;
  }
  // Smoke cuts a repetition to 4096 samples. An explicit --samples is applied afterwards and so
  // wins.
  if (options.smoke) samplesPerRepetition = 1 << 12;
  if (options.samples > 0) samplesPerRepetition = options.samples;
  // With nine repetitions the median is a value that was measured; with two it is their mean.
  const int repetitions = options.smoke ? 2 : 9;
  const std::vector<PlayCase> cases = playCases(options.smoke);
  for (const PlayCase& c : cases) registerPlay(c, repetitions);
  registerFileBenchmarks(repetitions, options.smoke);

  int benchArgc = static_cast<int>(rest.size());
  benchmark::Initialize(&benchArgc, rest.data());
  // Neither figure is a registered benchmark, so a filter flag does not skip them. Both are taken
  // ahead of the timed runs.
  const double kib = kibPerInstance();
  const double reloadAllocations = allocationsAfterReloads();
  TableReporter table;
  // Passing the reporter replaces the library's console output, so results are gathered here and
  // printed below.
  benchmark::RunSpecifiedBenchmarks(&table);

  std::printf("Machine: %s\n\n", machineLine().c_str());
  // Has to come first, since it prints the table's header. The rows after it fill the same eight
  // columns, with blanks where they have no value.
  printPlayRows(table, cases);
  printCallCost(table, cases);
  printFileRows(table);
  std::printf("| memory per instance after its first block | %.1f KiB | | | | | | |\n", kib);
  std::printf(
      "| allocations in the two blocks after a load, per load, over 80 loads | %.3g | | | "
      "| | | |\n",
      reloadAllocations);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::run(argc, argv); }
