// The sample window: which frames a position sounds, when the window refills, and what
// a file that ends early or a read that fails leaves behind.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "file_access_memory.h"
#include "module_fixture.h"
#include "wave_file.h"

namespace {

struct Window {
  int32_t first;
  int32_t end;
  bool operator==(const Window& other) const { return first == other.first && end == other.end; }
};

std::ostream& operator<<(std::ostream& out, const Window& w) {
  return out << "[" << w.first << ", " << w.end << ")";
}

class SampleWindow : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    open();
  }
  Window window() const { return {module->window.windowFirst, module->window.windowEnd}; }

  // Plays one sample at a time so the window can be watched; answers each change of the
  // window with the sample at which it happened.
  std::vector<std::pair<int32_t, Window>> playWatchingWindow(int32_t samples) {
    std::vector<std::pair<int32_t, Window>> changes;
    Window last = window();
    for (int32_t i = 0; i < samples; ++i) {
      run(i, 1);
      if (!(window() == last)) changes.push_back({i, window()});
      last = window();
    }
    return changes;
  }

  // Swaps the module's reader for one over the same bytes in memory whose reads fail from
  // the `readsBeforeFailing`-th refill on.
  void failReadsAfter(const TestWav& wav, int32_t readsBeforeFailing) {
    platform::MemoryFile* memory = readFromMemory(wav);
    memory->failReadsFrom(memory->readCalls() + readsBeforeFailing);
  }
};

TEST_F(SampleWindow, ForwardPlayRefillsAtTheWindowEdgesAndSoundsEveryFrameOnce) {
  struct Case {
    int32_t frames;
    std::vector<std::pair<int32_t, Window>> refills;
  };
  const Case cases[] = {
      {2000, {{0, {0, 1023}}, {1023, {1023, 1999}}, {1999, {1999, 2000}}}},
      {1024, {{0, {0, 1023}}, {1023, {1023, 1024}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    load(rampWav(c.frames), std::to_string(c.frames));
    stream(false);
    connect(c.frames + 3);
    EXPECT_EQ(playWatchingWindow(c.frames + 3), c.refills);
    for (int32_t k = 0; k < c.frames; ++k) {
      expectFrameAt(outputs, k, frames.left[static_cast<size_t>(k)],
                    frames.right[static_cast<size_t>(k)]);
    }
    for (int32_t k = c.frames; k < c.frames + 3; ++k) expectFrameAt(outputs, k, 0.0f, 0.0f);
    EXPECT_EQ(module->window.frameCount, c.frames) << "reaching the end is no failed read";
  }
}

TEST_F(SampleWindow, TheLastFrameSoundsWhateverTheFileLength) {
  for (int32_t length : {1, 2, 3, 1022, 1023, 1025, 2046, 2047, 2048, 2049, 3070}) {
    SCOPED_TRACE(length);
    load(rampWav(length), std::to_string(length));
    stream(false);
    connect(length + 2);
    runAll();
    for (int32_t k = 0; k < length; ++k) {
      expectFrameAt(outputs, k, frames.left[static_cast<size_t>(k)],
                    frames.right[static_cast<size_t>(k)]);
    }
    expectFrameAt(outputs, length, 0.0f, 0.0f);
    EXPECT_EQ(module->window.frameCount, length);
  }
}

TEST_F(SampleWindow, BackwardPlayCarriesTheWindowDownAndForwardAgain) {
  load(rampWav(2000));
  const auto [atEnd, atEndRight] = fetch(1999.0, -1.0f);
  EXPECT_EQ(window(), (Window{977, 2000}));
  EXPECT_EQ(atEnd, frames.left[1999]);
  EXPECT_EQ(atEndRight, frames.right[1999]);

  const auto [below, belowRight] = fetch(976.5, -1.0f);
  EXPECT_EQ(window(), (Window{0, 977}));
  EXPECT_FLOAT_EQ(below, between(frames.left, 976.5));
  EXPECT_FLOAT_EQ(belowRight, between(frames.right, 976.5));

  // Slot 1023 now holds frame 977 by the carry-over, so turning forward reuses it.
  const auto [turned, turnedRight] = fetch(977.0, 1.0f);
  EXPECT_EQ(window(), (Window{977, 1999}));
  EXPECT_EQ(turned, frames.left[977]);
  EXPECT_EQ(turnedRight, frames.right[977]);
}

TEST_F(SampleWindow, BackwardPlayAtStepOneSoundsEveryFrameDownToZero) {
  load(rampWav(2000));
  module->settings.direction = 1;
  pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);
  stream(false);
  connect(2002);
  inputs[REWIND][0] = 1.0f;  // Full mode, Rev: to the end of the range
  const auto changes = playWatchingWindow(2002);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], (std::pair<int32_t, Window>{0, {977, 2000}}));
  EXPECT_EQ(changes[1], (std::pair<int32_t, Window>{1023, {0, 977}}));
  for (int32_t k = 0; k < 2000; ++k) {
    expectFrameAt(outputs, k, frames.left[static_cast<size_t>(1999 - k)],
                  frames.right[static_cast<size_t>(1999 - k)]);
  }
  expectFrameAt(outputs, 2000, 0.0f, 0.0f);
}

// Each case leaves the window in a state where slot 1023 does not hold frame windowEnd,
// then fetches windowEnd going forward: the frame must come from the file, not the slot.
TEST_F(SampleWindow, AForwardFetchAtTheWindowEndNeverSoundsAStaleSlot) {
  struct Step {
    double position;
    float increment;
  };
  struct Case {
    const char* name;
    int32_t frames;
    std::vector<Step> before;
    double position;
  };
  const Case cases[] = {
      {"after a load", 3000, {}, 0.0},
      {"after a fresh backward refill below 1022", 3000, {{500.0, -1.0f}}, 501.0},
      {"after a short read", 1500, {{1000.0, 1.0f}}, 1499.0},
      {"at a carry-over that finds nothing after it", 2047, {{0.0, 1.0f}, {1023.0, 1.0f}}, 2046.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A previous file leaves its frames in every slot, so a stale slot shows.
    load(rampWav(3000, 2, 16, 44100), std::string("previous_") + c.name);
    fetch(2500.0, -1.0f);
    fetch(100.0, 1.0f);
    TestWav wav = rampWav(c.frames);
    for (int32_t& sample : wav.samples) sample = -sample / 3;
    load(wav, c.name);
    for (const Step& step : c.before) fetch(step.position, step.increment);
    const auto [left, right] = fetch(c.position, 1.0f);
    const auto frame = static_cast<size_t>(c.position);
    EXPECT_EQ(left, frames.left[frame]);
    EXPECT_EQ(right, frames.right[frame]);
  }
}

TEST_F(SampleWindow, PastTheLastFrameTheNeighbourIsTheLastFrameItself) {
  struct Case {
    double position;
    float increment;
  };
  for (const Case& c : {Case{1999.5, 1.0f}, Case{1999.25, -1.0f}, Case{1999.75, 0.5f}}) {
    SCOPED_TRACE(c.position);
    load(rampWav(2000), "end");
    fetch(1990.0, c.increment);  // leaves older frames in the slots past the file's end
    const auto [left, right] = fetch(c.position, c.increment);
    EXPECT_FLOAT_EQ(left, frames.left[1999]);
    EXPECT_FLOAT_EQ(right, frames.right[1999]);
  }
}

TEST_F(SampleWindow, HalfSpeedPlaysEveryHalfFrameUpToTheLastFrame) {
  load(rampWav(1030, 2, 16, 22050));  // half the host's rate: a step of 0.5
  stream(false);
  connect(2070);
  runAll();
  for (int32_t k = 0; k <= 2058; ++k) {
    const double position = k * 0.5;
    expectFrameAt(outputs, k, between(frames.left, position), between(frames.right, position));
  }
  expectFrameAt(outputs, 2059, 0.0f, 0.0f);  // 1029.5 lies past the range's end, 1029
  EXPECT_EQ(module->window.frameCount, 1030);
}

TEST_F(SampleWindow, PositionsOutsideTheFileAreSilentAndCountAsIdle) {
  load(rampWav(100));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double position : {-0.5, -1e-300, 100.0, 100.5, 1e300, inf, -inf, nan, 3e9, -3e9}) {
    SCOPED_TRACE(position);
    module->state.idleCount = 7;
    const auto [left, right] = fetch(position, 1.0f);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
    EXPECT_EQ(module->state.idleCount, 8);
    EXPECT_EQ(window(), (Window{0, 0})) << "no read for a position outside the file";
  }
}

TEST_F(SampleWindow, AStepOfZeroRefillsBackward) {
  load(rampWav(3000));
  const auto [left, right] = fetch(1500.0, 0.0f);
  EXPECT_EQ(window(), (Window{478, 1501}));
  EXPECT_EQ(left, frames.left[1500]);
  EXPECT_EQ(right, frames.right[1500]);
}

// A read that finds nothing at all (a read error, or data that ends before the frame
// count) lowers the frame count to the position, writes silence, keeps posScale a number and
// leaves the idle count as it was.
TEST_F(SampleWindow, AFailedReadEndsTheFileWhereItFailed) {
  struct Case {
    const char* name;
    int32_t refillsBeforeFailing;
    double from;
    int32_t frameCount;  // after the failed read
    float posScale;
  };
  const Case cases[] = {
      {"after two refills", 2, 0.0, 2047, 1.0f / 2046.0f},
      {"at frame 1", 0, 1.0, 1, 0.0f},
      {"at frame 0", 0, 0.0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestWav wav = rampWav(3000);
    load(wav);
    failReadsAfter(wav, c.refillsBeforeFailing);
    stream(false);
    const int32_t failing = c.frameCount - static_cast<int32_t>(c.from);
    connect(failing + 2);
    module->state.playPos = c.from;
    constexpr int32_t kIdleBefore = 5;
    module->state.idleCount = kIdleBefore;
    runAll();
    for (int32_t k = 0; k < failing; ++k) {
      const auto frame = static_cast<size_t>(c.from) + static_cast<size_t>(k);
      expectFrameAt(outputs, k, frames.left[frame], frames.right[frame]);
    }
    expectFrameAt(outputs, failing, 0.0f, 0.0f);  // the failed read writes silence
    expectFrameAt(outputs, failing + 1, 0.0f, 0.0f);
    EXPECT_EQ(module->window.frameCount, c.frameCount);
    EXPECT_FLOAT_EQ(module->window.posScale, c.posScale);
    EXPECT_FLOAT_EQ(outputs[POS_OUT][static_cast<size_t>(failing)],
                    c.posScale * static_cast<float>(c.frameCount + 1))
        << "the sample of the failed read already shows the new scale";
    for (const float position : outputs[POS_OUT]) EXPECT_TRUE(std::isfinite(position));
    // Frames played before the failed read reset the count; the failed read leaves it, and
    // the sample after it, outside the file now, counts one.
    EXPECT_EQ(module->state.idleCount, (failing > 0 ? 0 : kIdleBefore) + 1);
  }
}

// Plain play maps a File Pos change through the frame count, which the failed read has
// lowered to 1000, while the File Pos rewind keeps mapping through lastFrame, 2999.
TEST_F(SampleWindow, AfterAFailedReadFilePosMapsThroughTheLoweredFrameCount) {
  const TestWav wav = rampWav(3000);
  load(wav);
  failReadsAfter(wav, 0);
  stream(false);
  connect(2);
  module->state.playPos = 1000.0;
  setFrom(FILE_POS, 1, 0.5f);
  runAll();
  ASSERT_EQ(module->window.frameCount, 1000);
  EXPECT_FLOAT_EQ(outputs[POS_OUT][1], 0.5f);
  module->settings.rewindMode = 1;
  set(FILE_POS, 0.5f);
  set(REWIND, 1.0f);
  run(0, 1);
  // 1499.5 lies beyond the lowered count: silent, and the position steps on by one.
  EXPECT_FLOAT_EQ(outputs[POS_OUT][0], 1500.5f / 999.0f);
  stream(true);  // Repeat maps a File Pos change through lastFrame, whatever the count
  set(FILE_POS, 0.25f);
  run(0, 1);
  EXPECT_FLOAT_EQ(outputs[POS_OUT][0], 749.75f / 999.0f);
}

TEST_F(SampleWindow, AFailedBackwardRefillLeavesTheWindowAsItWas) {
  const TestWav wav = rampWav(5000);
  load(wav);
  fetch(3000.0, 1.0f);
  ASSERT_EQ(window(), (Window{3000, 4023}));
  failReadsAfter(wav, 0);
  const auto [left, right] = fetch(2500.0, -1.0f);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(right, 0.0f);
  EXPECT_EQ(window(), (Window{3000, 4023})) << "never more than 1023 positions";
  EXPECT_EQ(module->window.frameCount, 2500);
}

TEST_F(SampleWindow, AFailedBackwardCarryOverKeepsTheSlotsOfTheOldWindow) {
  const TestWav wav = rampWav(5000);
  load(wav);
  fetch(3000.0, -1.0f);
  ASSERT_EQ(window(), (Window{1978, 3001}));
  failReadsAfter(wav, 0);
  fetch(1977.0, -1.0f);  // the carry-over, whose read fails
  ASSERT_EQ(window(), (Window{1978, 3001}));
  // Slot 1023 still holds frame 3001, the right-hand neighbour of the window's last position.
  const auto [left, right] = fetch(3000.5, 1.0f);
  EXPECT_FLOAT_EQ(left, between(frames.left, 3000.5));
  EXPECT_FLOAT_EQ(right, between(frames.right, 3000.5));
}

}  // namespace
