/*
 * Reloads one running player with three files in turn and averages the allocations counted while
 * it processes the two blocks after each load.
 */
#include "reload_allocations.h"

#include <string>

#include "allocation_count.h"
#include "bench_files.h"
#include "exports_player.h"

namespace bench {

double allocationsAfterReloads() {
  constexpr int kReloads = 80;
  const std::string paths[] = {benchFiles().instanceFile(FileKind::kStereo16, 0),
                               benchFiles().instanceFile(FileKind::kStereo24, 0),
                               benchFiles().instanceFile(FileKind::kMono16, 0)};
  ExportsPlayer player;
  if (!player.start(loadedLibrary(), {1, 1024, Step::kOne, FileKind::kStereo16, false}, 0)) {
    return -1.0;
  }
  const int64_t before = countedSoFar().allocations;
  for (int reload = 0; reload < kReloads; ++reload) {
    // The load comes before the counter is constructed, so the counter's scope spans just the two
    // process calls below.
    player.load(&paths[reload % 3]);
    CountingAllocations counting;
    player.process();
    player.process();
  }
  return static_cast<double>(countedSoFar().allocations - before) / kReloads;
}

}  // namespace bench
