#include "read_count.h"

#ifdef QUORREL_COUNTS_READS
#include <sys/types.h>
#include <unistd.h>

namespace {
uint64_t reads = 0;
}

// What the library calls for read(): the program's read(), the sanitizer's checks in it.
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  ++reads;
  return ::read(fd, buffer, count);
}

uint64_t readsSoFar() { return reads; }
#else
uint64_t readsSoFar() { return 0; }
#endif
