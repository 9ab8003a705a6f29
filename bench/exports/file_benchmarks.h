// Decoding and loading against libsndfile: a whole file decoded in the player's refills of
// 1024 frames, and a file loaded through the module's file pin against sf_open.
#pragma once

#include "bench_table.h"

namespace bench {

void registerFileBenchmarks(int repetitions, bool smoke);
// Rows in the play table's columns: ours, libsndfile's, ours over libsndfile's.
void printFileRows(const TableReporter& table);

}  // namespace bench
