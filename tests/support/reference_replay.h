// Plays what a host instance did, from its kept history, through the reference player:
// the same events at the same samples, the same process calls, the same input samples;
// and holds every output sample the module wrote against the reference's, to the bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host_instance.h"
#include "reference_player.h"

// What the host's history does not keep: the values behind the events it sent.
struct ReplayScript {
  struct ListChange {
    int32_t pin;
    int32_t item;
    int64_t atSample;
  };
  struct FileChange {
    const ReferenceFile* file;  // null: a file that does not open
    int64_t atSample;
  };
  std::vector<ListChange> lists;
  std::vector<FileChange> files;
};

// The host must have kept its history. Samples the host did not give the module (asleep)
// are not compared; a sleep request must come at the end of the same calls in both.
testing::AssertionResult matchesReference(const HostInstance& host, const ReplayScript& script,
                                          float hostRate, int32_t blockSize);

// Whether the module's value is the reference's: the same bits, or both not a number.
bool sameOutput(float module, float reference);
