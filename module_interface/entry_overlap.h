// One instance's entries must never run on two threads at once. On one thread, event and
// dispatcher calls may nest (the host calling back in from inside its answer to the
// module), but nothing may come in from inside a process call: the play loop holds the
// instance's state in its own copies and writes them back over whatever the nested call
// did. And a close never nests: the call it would come from goes on in a freed instance.
// Debug builds stop with a message where a host breaks a rule, in the entry that breaks
// it; release builds keep nothing and check nothing.
#pragma once

#include <atomic>
#include <cstdint>

enum class Entry : uint8_t { kCall, kProcess, kClose };

class EntryOverlap {
 public:
  void enter(Entry entry);
  void leave();

 private:
  std::atomic<uintptr_t> owner{0};  // the thread inside, 0 for none
  // Touched only by the owner.
  int depth = 0;
  bool processing = false;  // the outermost entry is a process call
};

class EntryScope {
 public:
#ifdef NDEBUG
  EntryScope(EntryOverlap*, Entry) {}
#else
  EntryScope(EntryOverlap* overlap, Entry entry) : overlap_(overlap) { overlap_->enter(entry); }
  ~EntryScope() { overlap_->leave(); }

 private:
  EntryOverlap* overlap_;
#endif
 public:
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
};
