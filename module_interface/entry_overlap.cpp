/*
 * Tracks which thread is inside an instance: the outermost enter claims owner, nested ones on that
 * thread only raise depth, and the last leave releases it.
 */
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

[[noreturn]] void stop(const char* what) {
  std::fprintf(stderr, "quorrel: the host called into one instance %s\n", what);
  std::abort();
}

}  // namespace

void EntryOverlap::enter(Entry entry) {
  const uintptr_t self = thisThread();
  uintptr_t inside = 0;
  // When the exchange fails, it puts the current owner into inside, which tells nesting from a
  // second thread.
  if (owner.compare_exchange_strong(inside, self)) {
    depth = 1;
    processing = entry == Entry::kProcess;
    return;
  }
  if (inside != self) stop("from two threads at once; an instance's entries must not overlap");
  if (processing) stop("from inside its process call; nothing may nest there");
  if (entry == Entry::kClose) stop("to close it from inside a call into it");
  ++depth;
}

void EntryOverlap::leave() {
  // depth is not atomic, so it must reach zero before the store lets another thread in.
  if (--depth == 0) owner.store(0);
}
