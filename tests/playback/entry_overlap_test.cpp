// A host must never run one instance's entries on two threads at once. Debug builds stop
// with a message at the entry that overlaps; calls nested on one thread are allowed (the
// file tests load from inside the path request).
#include <atomic>
#include <chrono>
#include <thread>

#include "module_fixture.h"

namespace {

class EntryOverlapDeath : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    open(44100.0f, 1024);
  }

  // Thread B stays inside the event entry, in the host's answer to the path request, while
  // this thread makes the call.
  template <typename Call>
  void callWhileALoadIsInside(Call call) {
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};
    host.during[HOST_RESOLVE_FILENAME] = [&] {
      inside = true;
      while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::thread loader([&] { pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF); });
    while (!inside) std::this_thread::yield();
    call();
    released = true;  // only reached where nothing stopped the call
    loader.join();
  }
};

TEST_F(EntryOverlapDeath, AProcessOrEventCallDuringALoadOnAnotherThreadStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const message = "from two threads at once";
  EXPECT_DEATH(callWhileALoadIsInside([&] { module->record()->processEntry(module, 0, 16); }),
               message);
  EXPECT_DEATH(callWhileALoadIsInside([&] { pinStatus(PIN_GATE, STREAM_RUN); }), message);
  EXPECT_DEATH(callWhileALoadIsInside([&] { send(module, MOD_SET_BLOCK_SIZE, 64); }), message);
}

// The call the close came from would go on in a freed instance.
TEST_F(EntryOverlapDeath, ACloseFromInsideTheInstancesOwnCallStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  host.during[HOST_RESOLVE_FILENAME] = [&] { send(module, MOD_CLOSE); };
  EXPECT_DEATH(pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF), "to close it from inside a call");
}

}  // namespace
