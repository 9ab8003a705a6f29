// The process record of the real library, asked for by hosts on several threads: what a
// thread was answered stays its own while other threads ask and close instances.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "module_library.h"

namespace {

// A thread that runs what it is handed, one task at a time: run() returns once the task has
// run there, so a test orders steps across threads as a script does.
class OwnThread {
 public:
  OwnThread() : thread_([this] { serve(); }) {}
  ~OwnThread() {
    run({});  // the empty task ends the thread
    thread_.join();
  }
  OwnThread(const OwnThread&) = delete;
  OwnThread& operator=(const OwnThread&) = delete;

  void run(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = std::move(task);
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void serve() {
    for (bool more = true; more;) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return pending_; });
      more = static_cast<bool>(task_);
      if (more) task_();
      pending_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> task_;
  bool pending_ = false;
  std::thread thread_;  // last, so that it starts once the members above are made
};

class ProcessRecordThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
    ASSERT_NE(library, nullptr) << error;
  }
  // Without a host callback: the module asks nothing of a host, and an opened instance
  // plays through another process entry than one that is only made.
  HostRecord* make(bool opened) const {
    HostRecord* record = library->makeModule()(0, MODULE_INTERFACE_LEVEL, nullptr, 0);
    if (record != nullptr && opened) call(record, MOD_OPEN);
    return record;
  }
  static intptr_t call(HostRecord* record, int32_t opcode) {
    return record->dispatcherEntry(record, opcode, 0, 0, nullptr, 0.0f);
  }
  static ProcessRecord* ask(HostRecord* record) {
    return reinterpret_cast<ProcessRecord*>(call(record, MOD_GET_PROCESS_RECORD));
  }

  // Made before the library is loaded: the system must give threads that already run a
  // record of their own as well.
  OwnThread a;
  OwnThread b;
  std::shared_ptr<ModuleLibrary> library;
};

// Thread A asks for its opened instance; thread B then asks for its own and closes it while
// A still holds the function its answer named. A's answer must still name A's instance,
// whose process entry it reads, and B's close must clear only B's record.
TEST_F(ProcessRecordThreads, AnAnswerStaysTheAskersWhileAnotherThreadAsksAndCloses) {
  HostRecord* mine = nullptr;
  ProcessRecord* answer = nullptr;
  const ProcessFunction* named = nullptr;
  a.run([&] {
    mine = make(true);
    answer = ask(mine);
    named = answer->function;
  });
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(named, nullptr);

  ProcessRecord* theirs = nullptr;
  b.run([&] {
    HostRecord* other = make(false);
    theirs = ask(other);
    a.run([&] { named = answer->function; });  // between B's request and its close
    call(other, MOD_CLOSE);
  });
  EXPECT_NE(theirs, answer) << "one record per thread";

  ProcessEntry entry = nullptr;
  a.run([&] { entry = named->entry; });  // after the other instance is freed
  EXPECT_EQ(entry, mine->processEntry) << "A's answer names A's instance";
  bool cleared = false;
  b.run([&] { cleared = theirs->function == nullptr; });
  EXPECT_TRUE(cleared) << "closing B's instance on B clears B's record";

  const ProcessFunction* stillNamed = nullptr;
  a.run([&] {
    stillNamed = answer->function;
    call(mine, MOD_CLOSE);
    named = answer->function;
  });
  EXPECT_NE(stillNamed, nullptr) << "B's close left A's record";
  EXPECT_EQ(named, nullptr) << "closing A's instance on A clears A's record";
}

// Hosts on four threads ask for a record and read the function it names, over and over,
// while two more threads make, ask for and close instances of their own, with nothing
// between them to order the threads' steps: under ThreadSanitizer, a record written by one
// thread and read by another is a race; under AddressSanitizer, a function read after its
// instance was closed on another thread is a use after free.
TEST_F(ProcessRecordThreads, ThreadsThatAskAtOnceEachReadTheirOwnAnswer) {
  constexpr int32_t kAskers = 4;
  constexpr int32_t kClosers = 2;
  constexpr int32_t kRounds = 400;
  std::atomic<int32_t> ready{0};
  std::atomic<int32_t> wrong{0};
  const auto together = [&] {
    ++ready;
    while (ready.load() < kAskers + kClosers) std::this_thread::yield();
  };
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < kAskers; ++t) {
    threads.emplace_back([&] {
      together();
      HostRecord* mine = make(true);
      if (mine == nullptr) return;
      for (int32_t round = 0; round < kRounds; ++round) {
        const ProcessRecord* answer = ask(mine);
        const ProcessFunction* named = answer->function;
        if (named == nullptr || named->entry != mine->processEntry) ++wrong;
      }
      call(mine, MOD_CLOSE);
    });
  }
  for (int32_t t = 0; t < kClosers; ++t) {
    threads.emplace_back([&] {
      together();
      for (int32_t round = 0; round < kRounds; ++round) {
        HostRecord* other = make(false);
        if (other == nullptr) continue;
        ask(other);
        call(other, MOD_CLOSE);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
