// One instance's entries must never run on two threads at once; calls nested on one thread
// (the host calling back in from inside its callback) are allowed. Debug builds stop with a
// message where a host breaks that, in the entry that overlaps; release builds keep nothing
// and check nothing.
#pragma once

#include <atomic>
#include <cstdint>

class EntryOverlap {
 public:
  void enter();
  void leave();

 private:
  std::atomic<uintptr_t> owner{0};  // the thread inside, 0 for none
  int depth = 0;                    // touched only by the owner
};

class EntryScope {
 public:
#ifdef NDEBUG
  explicit EntryScope(EntryOverlap*) {}
#else
  explicit EntryScope(EntryOverlap* overlap) : overlap_(overlap) { overlap_->enter(); }
  ~EntryScope() { overlap_->leave(); }

 private:
  EntryOverlap* overlap_;
#endif
 public:
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
};
