// Play with Repeat On: where the position wraps, where it goes, and the level dip near
// frame 0 and the repeat ends.
#include <cmath>
#include <limits>

#include "module_fixture.h"
#include "test_wav.h"

namespace {

// The dip as the distances give it: 0.75 at a seam, full level 1000 frames away.
float seamGain(float distance) { return distance < 1000.0f ? 0.75f + 0.00025f * distance : 1.0f; }

class RepeatLoop : public ModuleFixture {
 protected:
  void start(const TestWav& wav, int32_t length) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open();
    load(wav);
    stream(true);
    connect(length);
  }
  // The frame at `position` of the file, at `gain` of its level.
  void expectScaledFrame(int32_t sample, double position, float gain) {
    expectFrameAt(outputs, sample, between(frames.left, position) * gain,
                  between(frames.right, position) * gain);
  }
};

// lastFrame 1000 and End Adj 0.1: the range 0 to 100, inside the fade-in from frame 0.
TEST_F(RepeatLoop, ARangeOf0To100WrapsBeforeFrame100AndDipsFromFrame0) {
  start(rampWav(1001), 250);
  set(END_ADJ, 0.1f);
  runAll();
  ASSERT_EQ(module->state.endPos, 100.0f);
  struct Case {
    int32_t sample;
    int32_t frame;
    float gain;
  };
  const Case cases[] = {{0, 0, 0.75f},   {50, 50, 0.7625f},  {99, 99, 0.77475f},
                        {100, 0, 0.75f}, {150, 50, 0.7625f}, {199, 99, 0.77475f},
                        {200, 0, 0.75f}};
  for (const Case& c : cases) expectScaledFrame(c.sample, c.frame, c.gain);
  for (int32_t i = 0; i < 250; ++i) expectScaledFrame(i, i % 100, seamGain(i % 100));
}

// Frames 5000 to 5999 rise from 0.75, 19001 to 19999 fall to 0.75025, and 20000 jumps
// back to 5000, which plays at 0.75 again.
TEST_F(RepeatLoop, ARangeOf5000To20000DipsAtBothEnds) {
  start(rampWav(20001), 15002);
  set(START_ADJ, 0.25f);
  inputs[REWIND][0] = 1.0f;  // to the range start
  runAll();
  ASSERT_EQ(module->state.startPos, 5000.0f);
  ASSERT_EQ(module->state.endPos, 20000.0f);
  struct Case {
    int32_t frame;
    float gain;
  };
  const Case cases[] = {{5000, 0.75f}, {5999, 0.99975f},  {6000, 1.0f},     {12000, 1.0f},
                        {19000, 1.0f}, {19001, 0.99975f}, {19999, 0.75025f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    expectScaledFrame(c.frame - 5000, c.frame, c.gain);
  }
  expectScaledFrame(15000, 5000, 0.75f);
  expectScaledFrame(15001, 5001, 0.75025f);
}

// lastFrame 4096: the range 990 to 1500. Of frame 0, the repeat end and the repeat start,
// the first within 1000 frames decides; frame 1000 is still frame 0's, at full level.
TEST_F(RepeatLoop, FrameThousandEndsTheDipFromFrameZeroBeforeTheRepeatEndTakesOver) {
  start(rampWav(4097), 12);
  set(START_ADJ, 990.0f / 4096.0f);
  set(END_ADJ, 1500.0f / 4096.0f);
  inputs[REWIND][0] = 1.0f;  // to the range start
  runAll();
  struct Case {
    int32_t sample;
    float distance;
  };
  const Case cases[] = {{0, 990.0f}, {9, 999.0f}, {10, 1000.0f}, {11, 499.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    expectScaledFrame(c.sample, 990 + c.sample, seamGain(c.distance));
  }
}

// lastFrame 4096: the range 3072 to 3082, all of it within the dip of the repeat end.
TEST_F(RepeatLoop, BackwardPlayWrapsAtTheRangeStartToTheRangeEnd) {
  start(rampWav(4097), 12);
  module->settings.direction = 1;
  pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);
  set(START_ADJ, 0.75f);
  set(END_ADJ, 0.75244140625f);
  inputs[REWIND][0] = 1.0f;  // Full, Rev: to the range end
  runAll();
  for (int32_t i = 0; i < 10; ++i) expectScaledFrame(i, 3082 - i, seamGain(static_cast<float>(i)));
  // 3072 is the range start: it wraps before it sounds.
  expectScaledFrame(10, 3082, 0.75f);
  expectScaledFrame(11, 3081, seamGain(1.0f));
}

// A repeat end that is no number is within 1000 frames of no position, as the dip's test
// "within 1000 frames of the end" takes it, so the dip from the repeat start still applies.
TEST_F(RepeatLoop, AnEndThatIsNoNumberLeavesTheDipFromTheRepeatStart) {
  start(rampWav(20001), 10);
  set(START_ADJ, 0.25f);
  set(END_ADJ, std::numeric_limits<float>::quiet_NaN());
  inputs[REWIND][0] = 1.0f;  // to the range start
  runAll();
  ASSERT_EQ(module->state.startPos, 5000.0f);
  ASSERT_TRUE(std::isnan(module->state.endPos));
  for (int32_t i = 0; i < 10; ++i) expectScaledFrame(i, 5000 + i, seamGain(static_cast<float>(i)));
}

// Use File Loop takes the file's loop, 1000 to 2000, as the repeat range; Start Adj and
// End Adj (300 to 2700) still set the range that Rewind and Play Length see.
TEST_F(RepeatLoop, UseFileLoopRepeatsTheFilesLoopWhileRewindKeepsTheAdjustedRange) {
  const TestWav wav = loopedRamp(3001, 1000, 2000);
  start(wav, 1800);
  module->settings.useFileLoop = 1;
  set(START_ADJ, 0.1f);
  set(END_ADJ, 0.9f);
  inputs[REWIND][0] = 1.0f;
  runAll();
  ASSERT_EQ(module->state.startPos, 300.0f);
  expectScaledFrame(0, 300.0, seamGain(300.0f));
  expectScaledFrame(1699, 1999.0, seamGain(1.0f));
  expectScaledFrame(1700, 1000.0, 1.0f);  // exactly 1000 from frame 0: full level
  EXPECT_FLOAT_EQ(outputs[LENGTH_OUT][0], (0.9f * 3000 - 300.0f) * 100 / 44100.0f);
}

TEST_F(RepeatLoop, AWrapGoesToTheFilePosTargetOnlyWithoutTheFileLoop) {
  struct Case {
    const char* name;
    int16_t useFileLoop;
    double target;
  };
  for (const Case& c : {Case{"file loop off: to File Pos", 0, 0.5f * 3000.0f},
                        Case{"file loop on: to the loop start", 1, 100.0}}) {
    SCOPED_TRACE(c.name);
    const TestWav wav = loopedRamp(3001, 100, 200);
    start(wav, 40);
    module->settings.useFileLoop = c.useFileLoop;
    module->settings.rewindMode = 1;
    set(START_ADJ, 0.0f);
    set(END_ADJ, 0.01f);  // 30
    set(FILE_POS, 0.5f);
    // Sample 0 takes the File Pos over (silent); from 170 on, both ranges lie behind.
    module->state.playPos = 195.0;
    module->state.prevFilePos = 0.5f;
    runAll();
    const bool loop = c.useFileLoop != 0;
    expectScaledFrame(0, loop ? 195.0 : c.target, loop ? seamGain(195.0f) : 1.0f);
    if (loop) expectScaledFrame(5, c.target, seamGain(100.0f));
  }
}

TEST_F(RepeatLoop, ATargetPastTheRepeatEndHoldsOneFrame) {
  start(rampWav(3001), 6);
  module->settings.rewindMode = 1;
  set(END_ADJ, 0.5f);    // 1500
  set(FILE_POS, 0.75f);  // 2250, beyond it
  module->state.prevFilePos = 0.75f;
  module->state.playPos = 1500.0;
  runAll();
  for (int32_t i = 0; i < 6; ++i) expectScaledFrame(i, 2250.0, seamGain(750.0f));
}

TEST_F(RepeatLoop, TriggerModePlaysOnThroughSilenceAndWraps) {
  start(rampWav(1001), 320);
  module->settings.gateMode = 1;
  set(END_ADJ, 0.1f);
  set(GATE, 0.0f);
  inputs[GATE][0] = 1.0f;         // one trigger
  setFrom(FILE_POS, 150, 0.05f);  // one silent sample, then play goes on from frame 50
  runAll();
  for (int32_t i = 0; i < 150; ++i) expectScaledFrame(i, i % 100, seamGain(i % 100));
  expectFrameAt(outputs, 150, 0.0f, 0.0f);
  for (int32_t i = 151; i < 320; ++i) {
    const int32_t frame = (50 + i - 151) % 100;
    expectScaledFrame(i, frame, seamGain(static_cast<float>(frame)));
  }
  EXPECT_TRUE(module->state.playing);
}

TEST_F(RepeatLoop, OffOnModeStopsWithTheGate) {
  start(rampWav(1001), 8);
  setFrom(GATE, 4, 0.0f);
  runAll();
  for (int32_t i = 0; i < 4; ++i) expectScaledFrame(i, i, seamGain(static_cast<float>(i)));
  for (int32_t i = 4; i < 8; ++i) expectFrameAt(outputs, i, 0.0f, 0.0f);
}

// A File Pos of -inf, or one so large that the position overflows a float, puts the
// position at -inf: the fetch there is silent, and the dip must not turn that into NaN.
TEST_F(RepeatLoop, SilenceAtNegativePositionsStaysSilence) {
  for (const float filePos : {-std::numeric_limits<float>::infinity(), -1e36f}) {
    SCOPED_TRACE(filePos);
    start(rampWav(1001), 8);
    set(FILE_POS, filePos);
    runAll();
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(outputs[LEFT][static_cast<size_t>(i)], 0.0f) << i;
      EXPECT_EQ(outputs[RIGHT][static_cast<size_t>(i)], 0.0f) << i;
    }
  }
}

// A loop end at the frame count lets repeat play reach past the last frame, which then
// interpolates towards itself.
TEST_F(RepeatLoop, ALoopEndAtTheFrameCountPlaysTheLastFrameAsItsOwnNeighbour) {
  const TestWav wav = loopedRamp(1030, 0, 1030, 22050);  // half the host's rate: a step of 0.5
  start(wav, 2061);
  module->settings.useFileLoop = 1;
  runAll();
  expectScaledFrame(2058, 1029.0, seamGain(1.0f));
  expectScaledFrame(2059, 1029.0, seamGain(0.5f));
  expectScaledFrame(2060, 0.0, 0.75f);
}

// The repeat range runs 50 frames past the file's end: those positions are silent and
// count as idle, and the first frame after the wrap sets the count back to 0.
TEST_F(RepeatLoop, PositionsPastTheFileCountAsIdleUntilAFrameSounds) {
  const TestWav wav = loopedRamp(100, 90, 150);
  start(wav, 64);
  module->settings.useFileLoop = 1;
  module->state.playPos = 90.0;
  run(0, 30);  // 90 to 99 sound, 100 to 119 do not
  EXPECT_EQ(module->state.idleCount, 20);
  expectFrameAt(outputs, 29, 0.0f, 0.0f);
  run(30, 34);  // 120 to 149 do not, then 90 to 93 sound
  EXPECT_EQ(module->state.idleCount, 0);
  expectScaledFrame(63, 93, seamGain(93.0f));
}

// A loop from -20 to 50, backward: -1 to -19 lie outside the file and count as idle, and
// the wrap lands back in the window without a refill; the frames there start the count
// afresh. Samples 0 to 50 sound 50 to 0, 51 to 69 are idle, 70 wraps to 50, 120 sounds 0
// and 121 on are idle again; the blocks split the run where the count is read.
TEST_F(RepeatLoop, FramesFromTheWindowStartTheIdleCountAfresh) {
  struct Case {
    std::vector<int32_t> blocks;
    std::vector<int32_t> idleAfter;
  };
  for (const Case& c : {Case{{60, 66}, {9, 5}}, Case{{60, 61}, {9, 0}}}) {
    SCOPED_TRACE(c.blocks[1]);
    const TestWav wav = loopedRamp(200, -20, 50);
    start(wav, 126);
    ASSERT_EQ(module->settings.loopStart, -20.0f);
    module->settings.useFileLoop = 1;
    module->settings.direction = 1;
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);
    module->state.playPos = 50.0;
    int32_t first = 0;
    for (size_t k = 0; k < c.blocks.size(); ++k) {
      run(first, c.blocks[k]);
      first += c.blocks[k];
      EXPECT_EQ(module->state.idleCount, c.idleAfter[k]) << "after block " << k;
    }
    expectScaledFrame(70, 50, seamGain(50.0f));
  }
}

}  // namespace
