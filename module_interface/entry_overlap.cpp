#include "entry_overlap.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The address of a thread's own variable tells the living threads apart, without asking the
// system.
uintptr_t thisThread() {
  static thread_local char marker;
  return reinterpret_cast<uintptr_t>(&marker);
}

}  // namespace

void EntryOverlap::enter() {
  const uintptr_t self = thisThread();
  uintptr_t inside = 0;
  if (owner.compare_exchange_strong(inside, self) || inside == self) {
    ++depth;
    return;
  }
  std::fprintf(stderr,
               "quorrel: the host called into one instance from two threads at once; an "
               "instance's entries must not overlap\n");
  std::abort();
}

void EntryOverlap::leave() {
  if (--depth == 0) owner.store(0);
}
