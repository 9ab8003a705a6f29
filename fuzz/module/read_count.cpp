#include "read_count.h"

#ifdef QUORREL_COUNTS_READS
#include <sys/types.h>
#include <unistd.h>

namespace {
uint64_t reads = 0;
}

// What the library calls for pread(), which 64-bit file offsets name pread64: the program's
// own, the sanitizer's checks in it.
extern "C" ssize_t __wrap_pread64(int fd, void* buffer, size_t count, off_t offset) {
  ++reads;
  return ::pread(fd, buffer, count, offset);
}

uint64_t readsSoFar() { return reads; }
#else
uint64_t readsSoFar() { return 0; }
#endif
