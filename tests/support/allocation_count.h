// Counts what the whole process allocates while counting is on, so a benchmark or a test can
// show what the module allocates inside the calls it makes. Counting is off unless asked for.
// Linked into a program, it replaces that program's operator new and delete.
#pragma once

#include <cstdint>

struct AllocationCount {
  int64_t allocations = 0;
  int64_t bytesLive = 0;  // allocated minus freed, of what was counted
};

// Counts from here until the scope ends; nesting is not supported.
class CountingAllocations {
 public:
  CountingAllocations();
  ~CountingAllocations();
  CountingAllocations(const CountingAllocations&) = delete;
  CountingAllocations& operator=(const CountingAllocations&) = delete;
};

// What has been counted since the program started.
AllocationCount countedSoFar();
