// Idling: the handover from the play loops after a block of silence, and the sleep
// request after a block plus 1000 samples of it.
#include "module_fixture.h"

namespace {

constexpr int32_t kBlock = 64;  // the block size the host gives at open
constexpr intptr_t kClock = 777;

class Idle : public ModuleFixture {
 protected:
  // Loaded, with no input streaming: processIdle is installed.
  void start(int32_t length, int32_t blockSize = kBlock) {
    host.answers[HOST_GET_SAMPLE_CLOCK] = kClock;
    open(44100.0f, blockSize);
    load(rampWav(1001));
    connect(length);
    set(GATE, 0.0f);
  }
  bool idleInstalled() const {
    return module->record()->processEntry == &PlaybackModule::processIdleEntry;
  }
  // Runs the buffers one sample per block; answers the samples after which the module
  // asked to sleep.
  std::vector<int32_t> sleepsSampleBySample() {
    std::vector<int32_t> sleeps;
    for (int32_t i = 0; i < static_cast<int32_t>(outputs[LEFT].size()); ++i) {
      const size_t before = callsOf(HOST_SLEEP).size();
      run(i, 1);
      if (callsOf(HOST_SLEEP).size() != before) sleeps.push_back(i);
    }
    return sleeps;
  }
};

TEST_F(Idle, ThePlayLoopsHandOverAfterOneBlockAndOneSampleOfSilence) {
  for (bool repeatOn : {false, true}) {
    SCOPED_TRACE(repeatOn ? "repeat" : "play");
    start(100);
    stream(repeatOn);
    setFrom(GATE, 0, 1.0f);
    setFrom(GATE, 10, 0.0f);  // ten frames, then silence
    clearCalls();
    int32_t handedOver = -1;
    for (int32_t i = 0; i < 100 && handedOver < 0; ++i) {
      run(i, 1);
      if (idleInstalled()) handedOver = i;
    }
    EXPECT_EQ(handedOver, 10 + kBlock) << "the 65th silent sample";
    run(handedOver + 1, 100 - handedOver - 1);
    EXPECT_EQ(callsOf(HOST_PROCESS_CHANGED).size(), 1u) << "installed once";
    dispatch(MOD_CLOSE);
    module = nullptr;
  }
}

// The handover is the one call to the host from inside a play loop: the host meets the
// loop's whole truncating state there, the x87 word included, whatever the loop defers.
TEST_F(Idle, TheHostMeetsTheTruncatingStateWhenAPlayLoopHandsOver) {
  const platform::FpState entry = platform::currentFpState();
  const platform::FpState truncating = platform::truncatingFrom(entry);
  for (bool repeatOn : {false, true}) {
    SCOPED_TRACE(repeatOn ? "repeat" : "play");
    start(100);
    stream(repeatOn);
    clearCalls();
    run(0, 100);
    ASSERT_EQ(callsOf(HOST_PROCESS_CHANGED).size(), 1u);
    for (size_t k = 0; k < host.calls.size(); ++k) {
      if (host.calls[k].opcode != HOST_PROCESS_CHANGED) continue;
      EXPECT_EQ(host.fpStates[k].x87Control, truncating.x87Control);
      EXPECT_EQ(host.fpStates[k].mxcsr & ~0x3Fu, truncating.mxcsr & ~0x3Fu) << "flags aside";
    }
    const platform::FpState after = platform::currentFpState();
    EXPECT_EQ(after.x87Control, entry.x87Control);
    EXPECT_EQ(after.mxcsr & ~0x3Fu, entry.mxcsr & ~0x3Fu);
    dispatch(MOD_CLOSE);
    module = nullptr;
  }
}

TEST_F(Idle, SleepsWhenTheSilenceAfterABlockExceedsTheBlockSizePlus1000) {
  struct Case {
    int32_t idleBefore;
    int32_t samples;
    bool sleeps;
  };
  for (const Case& c : {Case{1000, 64, false}, Case{1000, 65, true}, Case{1064, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.idleBefore) + " + " + std::to_string(c.samples));
    start(100);
    module->state.idleCount = c.idleBefore;
    clearCalls();
    run(0, c.samples);
    if (!c.sleeps) {
      EXPECT_TRUE(host.calls.empty());
      EXPECT_EQ(module->state.idleCount, c.idleBefore + c.samples);
    } else {
      const std::vector<RecordedCall> expected = {{HOST_GET_SAMPLE_CLOCK, 0, 0, 0},
                                                  {HOST_SET_PIN_STATUS, 12, STREAM_ONE_OFF, kClock},
                                                  {HOST_GET_SAMPLE_CLOCK, 0, 0, 0},
                                                  {HOST_SET_PIN_STATUS, 13, STREAM_ONE_OFF, kClock},
                                                  {HOST_GET_SAMPLE_CLOCK, 0, 0, 0},
                                                  {HOST_SET_PIN_STATUS, 14, STREAM_ONE_OFF, kClock},
                                                  {HOST_GET_SAMPLE_CLOCK, 0, 0, 0},
                                                  {HOST_SET_PIN_STATUS, 15, STREAM_ONE_OFF, kClock},
                                                  {HOST_SLEEP, 0, 0, 0}};
      EXPECT_EQ(host.calls, expected);
      EXPECT_EQ(module->state.idleCount, 0);
      EXPECT_TRUE(idleInstalled()) << "the process function stays";
    }
    dispatch(MOD_CLOSE);
    module = nullptr;
  }
}

// From the last produced frame: handover after 65 silent samples, sleep after 1065, and
// again after another 1065 for a host that keeps calling.
TEST_F(Idle, AHostThatKeepsCallingHearsTheSleepRequestAgain) {
  start(2200);
  stream(false);
  setFrom(GATE, 0, 0.0f);
  EXPECT_EQ(sleepsSampleBySample(), (std::vector<int32_t>{1064, 2129}));
}

TEST_F(Idle, TheSleepThresholdFollowsABlockSizeChangedAfterOpen) {
  start(1100);
  stream(false);
  dispatch(MOD_SET_BLOCK_SIZE, 16);
  EXPECT_EQ(sleepsSampleBySample(), (std::vector<int32_t>{1016}));
  EXPECT_EQ(module->idleLimit, kBlock) << "the handover keeps the size taken at open";
}

TEST_F(Idle, ABlockEndingOnAFrameDoesNotSleep) {
  start(8);
  module->state.idleCount = 5000;
  inputs[GATE][7] = 1.0f;
  clearCalls();
  run(0, 8);
  EXPECT_EQ(module->state.idleCount, 0);
  EXPECT_TRUE(callsOf(HOST_SLEEP).empty());
}

// Nothing may come into an instance from inside its process call: the loop writes its own
// copy of the state back over whatever the nested call did. Debug builds stop there.
TEST_F(Idle, AFileChangeFromInsideTheSleepRequestStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  start(100);
  module->state.idleCount = 1064;
  host.during[HOST_SLEEP] = [&] { pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF); };
  EXPECT_DEATH(run(0, 1), "from inside its process call");
}

// Past the range end, plain play is silent while repeat wraps and sounds frame 0.
TEST_F(Idle, IdlePlaysThroughTheLoopOfTheCurrentRepeatSetting) {
  start(1);
  set(GATE, 1.0f);
  set(END_ADJ, 0.1f);
  for (int16_t repeat : {1, 0, 1}) {
    SCOPED_TRACE(repeat);
    module->settings.repeat = repeat;
    module->state.playPos = 150.0;
    run(0, 1);
    if (repeat != 0) {
      expectFrameAt(outputs, 0, frames.left[0] * 0.75f, frames.right[0] * 0.75f);
    } else {
      expectFrameAt(outputs, 0, 0.0f, 0.0f);
    }
    EXPECT_TRUE(idleInstalled());
  }
}

// Without the wide sum, INT32_MAX + 1000 would wrap negative and every block would sleep.
TEST_F(Idle, AHugeBlockSizeNeverOverflowsTheThreshold) {
  start(4);
  dispatch(MOD_SET_BLOCK_SIZE, INT32_MAX);
  module->state.idleCount = INT32_MAX - 4;
  clearCalls();
  run(0, 4);
  EXPECT_EQ(module->state.idleCount, INT32_MAX);
  EXPECT_TRUE(callsOf(HOST_SLEEP).empty());
}

}  // namespace
