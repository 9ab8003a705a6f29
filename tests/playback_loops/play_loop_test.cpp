// Play with Repeat Off: gate, rewind, file position, range, pitch and the four outputs,
// and what a host may hand the loops that it should not.
#include <cmath>
#include <cstring>
#include <limits>

#include "fp_control.h"
#include "module_fixture.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PlayLoop : public ModuleFixture {
 protected:
  // A fresh instance at the host's rate with the file loaded and processPlay installed,
  // its buffers `length` samples long.
  void start(const TestWav& wav, int32_t length, float hostRate = 44100.0f) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open(hostRate);
    load(wav);
    stream(false);
    connect(length);
  }
  void start(int32_t frameCount, int32_t length) { start(rampWav(frameCount), length); }
  void setSignal(Input pin, const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i) inputs[pin][i] = values[i];
    setFrom(pin, static_cast<int32_t>(values.size()), values.back());
  }
  void setDirection(int16_t direction) {
    module->settings.direction = direction;
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);
  }
  void expectPosition(int32_t sample, double position) {
    expectFrameAt(outputs, sample, between(frames.left, position), between(frames.right, position));
  }
  void expectSilent(int32_t sample) { expectFrameAt(outputs, sample, 0.0f, 0.0f); }
};

// Play starts from wherever the position stands and moves one frame per sounding sample.
TEST_F(PlayLoop, TheGateStartsAndStopsPlayInEitherMode) {
  struct Case {
    const char* name;
    int16_t gateMode;
    std::vector<float> gate;
    std::vector<bool> sounds;
  };
  const Case cases[] = {
      {"off/on follows the level", 0, {0, 1, 1, 0, 1, 0.5f, 0}, {0, 1, 1, 0, 1, 1, 0}},
      {"off/on plays on a negative gate", 0, {-1, -1, 0, -0.25f}, {1, 1, 0, 1}},
      {"trigger plays on after the gate falls", 1, {0, 1, 0, 0, 0}, {0, 1, 1, 1, 1}},
      {"trigger starts on a negative edge", 1, {0, 0, -1, -1, 0}, {0, 0, 1, 1, 1}},
      {"trigger: a held gate plays on", 1, {1, 1, 1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(500, static_cast<int32_t>(c.gate.size()));
    module->settings.gateMode = c.gateMode;
    setSignal(GATE, c.gate);
    runAll();
    double position = 0.0;
    for (size_t i = 0; i < c.sounds.size(); ++i) {
      if (c.sounds[i]) {
        expectPosition(static_cast<int32_t>(i), position);
        position += 1.0;
      } else {
        expectSilent(static_cast<int32_t>(i));
      }
    }
  }
}

TEST_F(PlayLoop, ATriggerOutsideTheRangeClearsPlayAgain) {
  start(500, 4);
  module->settings.gateMode = 1;
  set(START_ADJ, 0.5f);  // the position, 0 after the load, lies below the range
  setSignal(GATE, {1, 0, 0, 0});
  runAll();
  for (int32_t i = 0; i < 4; ++i) expectSilent(i);
  EXPECT_FALSE(module->state.playing);
}

// File 1000 frames: Start Adj 0.1 and End Adj 0.9 give the range 99.9 to 899.1, and the
// File Pos of 0.5 moves the position to 499.5 on the first sample.
TEST_F(PlayLoop, RewindGoesToTheRangeOrToFilePosOnAStepAwayFromZero) {
  const float startPos = 0.1f * 999.0f;
  const float endPos = 0.9f * 999.0f;
  const float filePos = 0.5f * 999.0f;
  struct Case {
    const char* name;
    int16_t rewindMode;
    int16_t direction;
    std::vector<float> rewind;
    int32_t sample;
    double position;
  };
  const Case cases[] = {
      {"full, forward: the range start", 0, 0, {0, 0, 0, 1}, 3, startPos},
      {"full, backward: the range end", 0, 1, {0, 0, 0, 1}, 3, endPos},
      {"file pos, forward", 1, 0, {0, 0, 0, 1}, 3, filePos},
      {"file pos, backward", 1, 1, {0, 0, 0, 1}, 3, filePos},
      {"a step from 0 to -1 rewinds", 0, 0, {0, 0, 0, -1}, 3, startPos},
      {"a held rewind rewinds once", 0, 0, {0, 0, 0, 1}, 5, startPos + 2.0},
      {"a second step away from zero rewinds again", 0, 0, {0, 0, 0, 1, 0, 1}, 5, startPos},
      {"a step from 0.3 to 0.7 does not", 0, 0, {0, 0, 0, 0.3f, 0.3f, 0.7f}, 5, startPos + 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(1000, 8);
    module->settings.rewindMode = c.rewindMode;
    setDirection(c.direction);
    set(START_ADJ, 0.1f);
    set(END_ADJ, 0.9f);
    set(FILE_POS, 0.5f);
    setSignal(REWIND, c.rewind);
    runAll();
    expectPosition(c.sample, c.position);
  }
}

// In Trigger mode the silent sample of the change stops play until the next edge of the
// gate, however long the gate is held.
TEST_F(PlayLoop, AFilePosChangeMidBlockCostsOneSilentSampleAndMovesThePosition) {
  struct Case {
    const char* name;
    int16_t gateMode;
    std::vector<float> gate;  // the last value held
    int32_t resumesAt;        // the first sample to play from the new position, if any
  };
  const std::vector<float> retrigger = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const Case cases[] = {
      {"off/on resumes", 0, {1}, 11},
      {"trigger waits", 1, {1, 0}, -1},
      {"trigger waits while the gate is held", 1, {1}, -1},
      {"trigger resumes on the next edge", 1, retrigger, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(1000, 16);
    module->settings.gateMode = c.gateMode;
    setSignal(GATE, c.gate);
    setFrom(FILE_POS, 10, 0.25f);
    runAll();
    expectPosition(9, 9.0);
    expectSilent(10);
    const double moved = static_cast<float>(999 * 0.25f);
    EXPECT_FLOAT_EQ(outputs[POS_OUT][10], static_cast<float>(moved / 999.0))
        << "the sample of the change already shows the new position";
    const int32_t resumesAt = c.resumesAt < 0 ? 16 : c.resumesAt;
    for (int32_t i = 11; i < resumesAt; ++i) expectSilent(i);
    for (int32_t i = resumesAt; i < 16; ++i) expectPosition(i, moved + (i - resumesAt));
  }
}

TEST_F(PlayLoop, AFilePosThatChangesEverySampleKeepsThePlaySilent) {
  start(1000, 8);
  for (int32_t i = 0; i < 8; ++i) inputs[FILE_POS][static_cast<size_t>(i)] = 0.1f * i;
  runAll();
  for (int32_t i = 1; i < 8; ++i) expectSilent(i);
}

TEST_F(PlayLoop, StartAdjAboveEndAdjPlaysNothingAndCountsIdle) {
  start(1000, 8);
  set(START_ADJ, 0.6f);
  set(END_ADJ, 0.4f);
  module->state.playPos = 500.0;
  runAll();
  for (int32_t i = 0; i < 8; ++i) expectSilent(i);
  EXPECT_EQ(module->state.idleCount, 8);
}

TEST_F(PlayLoop, PlayStopsAtTheRangeEndItPlaysToward) {
  struct Case {
    const char* name;
    int16_t direction;
    int32_t lastSounding;
  };
  // Range 0.25 * 40 = 10 to 0.75 * 40 = 30, both ends inclusive.
  for (const Case& c : {Case{"forward stops past 30", 0, 20}, Case{"backward below 10", 1, 20}}) {
    SCOPED_TRACE(c.name);
    start(41, 24);
    setDirection(c.direction);
    set(START_ADJ, 0.25f);
    set(END_ADJ, 0.75f);
    inputs[REWIND][0] = 1.0f;
    runAll();
    const double first = c.direction == 0 ? 10.0 : 30.0;
    for (int32_t i = 0; i <= c.lastSounding; ++i) {
      expectPosition(i, c.direction == 0 ? first + i : first - i);
    }
    for (int32_t i = c.lastSounding + 1; i < 24; ++i) expectSilent(i);
  }
}

TEST_F(PlayLoop, TheAdjustmentsAreClampedOnlyAtTheOuterEnds) {
  start(101, 1);
  set(START_ADJ, -0.5f);
  set(END_ADJ, 1.5f);
  runAll();
  EXPECT_EQ(module->state.startPos, 0.0f);
  EXPECT_EQ(module->state.endPos, 100.0f);
  set(START_ADJ, 1.5f);
  set(END_ADJ, -0.5f);
  runAll();
  EXPECT_EQ(module->state.startPos, 150.0f);
  EXPECT_EQ(module->state.endPos, -50.0f);
  set(START_ADJ, -0.0f);
  runAll();
  EXPECT_TRUE(std::signbit(module->state.startPos)) << "-0 is not below 0, so it stays";
}

// Pitch is 0.1 per octave around 0.5; the step is measured after one playing sample
// that follows a step of 1.0.
TEST_F(PlayLoop, PitchSetsTheStepThroughTheTableOrLeavesItAlone) {
  const float below = std::pow(2.0f, -15.0f);
  struct Case {
    const char* name;
    float pitch;
    float increment;
    float tolerance;
  };
  const Case cases[] = {
      {"0.5 plays at the recorded speed", 0.5f, 1.0f, 0.0f},
      {"0.6 plays an octave up", 0.6f, 2.0f, 2e-3f},
      {"0.4 plays an octave down", 0.4f, 0.5f, 1e-3f},
      {"-1.0 is the table's first entry", -1.0f, below, 0.0f},
      {"just below -1 extrapolates", -1.0f - 0.5f / 256,
       below * (1.0f - 0.5f * (std::pow(2.0f, 5.0f / 128) - 1.0f)), 1e-10f},
      {"1.0 lies past the table", 1.0f, 1.0f, 0.0f},
      {"-1 - 1/256 lies before it", -1.0f - 1.0f / 256, 1.0f, 0.0f},
      {"NaN", kNan, 1.0f, 0.0f},
      {"infinity", kInf, 1.0f, 0.0f},
      {"minus infinity", -kInf, 1.0f, 0.0f},
      {"a huge value", 3e9f, 1.0f, 0.0f},
      {"a huge negative value", -3e9f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(1000, 2);
    setSignal(PITCH, {0.5f, c.pitch});
    runAll();
    EXPECT_NEAR(module->state.increment, c.increment, c.tolerance);
    EXPECT_TRUE(std::isfinite(outputs[LEFT][1]));
  }
}

TEST_F(PlayLoop, PlayingBackwardNegatesTheStepButNotPlayLength) {
  start(1001, 2);
  setDirection(1);
  set(PITCH, 0.6f);
  module->state.playPos = 500.0;
  runAll();
  EXPECT_NEAR(module->state.increment, -2.0f, 2e-3f);
  EXPECT_GT(outputs[LENGTH_OUT][1], 0.0f);
}

TEST_F(PlayLoop, AFileAtAnotherRateIsResampledByTheRateRatio) {
  start(rampWav(1000, 2, 16, 44100), 900, 48000.0f);
  runAll();
  const double step = 44100.0f / 48000.0f;
  double position = 0.0;
  for (int32_t i = 0; i < 900; ++i, position += step) expectPosition(i, position);
}

// Play Length is the time from the range start to its end in ms / 10: 500 frames at
// 44100 Hz are 11.34 ms.
TEST_F(PlayLoop, PlayLengthIsTheRangeInMillisecondsOverTen) {
  start(1001, 4);
  set(START_ADJ, 0.25f);
  set(END_ADJ, 0.75f);
  module->state.playPos = 250.0;
  runAll();
  for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(outputs[LENGTH_OUT][i], 500 * 100 / 44100.0f);
  set(END_ADJ, 0.5f);  // follows the range on every sample, with no new lookup
  set(GATE, 0.0f);
  runAll();
  EXPECT_FLOAT_EQ(outputs[LENGTH_OUT][0], 250 * 100 / 44100.0f);
}

TEST_F(PlayLoop, PlayLengthReadsZeroUntilTheFirstLookup) {
  start(1001, 4);
  set(GATE, 0.0f);
  runAll();
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(outputs[LENGTH_OUT][i], 0.0f);
}

TEST_F(PlayLoop, TheFilePosOutputShowsThePositionAfterTheStep) {
  start(101, 3);
  runAll();
  for (int32_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(outputs[POS_OUT][i], (i + 1) / 100.0f);
}

TEST_F(PlayLoop, MonoAnd24BitFilesPlayTheirDecodedFrames) {
  struct Case {
    int32_t channels;
    int32_t bits;
  };
  for (const Case& c : {Case{1, 16}, Case{2, 24}, Case{1, 24}, Case{2, 16}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
    start(rampWav(1500, c.channels, c.bits), 1501);
    runAll();
    for (int32_t k = 0; k < 1500; ++k) expectPosition(k, k);
    expectSilent(1500);
    if (c.channels == 1) {
      EXPECT_EQ(outputs[LEFT], outputs[RIGHT]);
    }
  }
}

TEST_F(PlayLoop, TheBlockIsAddressedFromTheStartOffset) {
  start(100, 8);
  run(3, 2);
  for (int32_t i : {0, 1, 2, 5, 6, 7}) {
    for (const auto& output : outputs) EXPECT_EQ(output[static_cast<size_t>(i)], kUnwritten);
  }
  expectPosition(3, 0.0);
  expectPosition(4, 1.0);
}

TEST_F(PlayLoop, AHostileBlockShapeChangesNothing) {
  struct Case {
    int32_t start;
    int32_t count;
  };
  for (const Case& c :
       {Case{0, 0}, Case{0, -5}, Case{-1, 2}, Case{INT32_MIN, 1}, Case{0, INT32_MIN}}) {
    SCOPED_TRACE(std::to_string(c.start) + ", " + std::to_string(c.count));
    start(100, 4);
    clearCalls();
    run(c.start, c.count);
    for (const auto& output : outputs) EXPECT_EQ(output[0], kUnwritten);
    EXPECT_EQ(module->state.playPos, 0.0);
    EXPECT_TRUE(host.calls.empty());
  }
}

// Each audio pin's buffer in turn, as the pin table binds it.
TEST_F(PlayLoop, WhileABufferIsUnconnectedNoLoopDoesAnything) {
  const ProcessEntry loops[] = {&PlaybackModule::processPlayEntry,
                                &PlaybackModule::processRepeatEntry,
                                &PlaybackModule::processIdleEntry};
  for (int32_t pin = 0; pin < PLAYBACK_PIN_COUNT; ++pin) {
    for (const ProcessEntry loop : loops) {
      start(100, 4);
      PinInfo info{};
      ASSERT_TRUE(module->getPinProperties(pin, &info));
      if (info.datatype != DT_AUDIO) break;
      set(GATE, 0.0f);  // silence, so the idle loop would otherwise count towards sleep
      module->state.idleCount = 5000;
      float* const unconnected = nullptr;
      std::memcpy(info.variableAddress, &unconnected, sizeof unconnected);
      clearCalls();
      loop(module, 0, 4);
      for (const auto& output : outputs) EXPECT_EQ(output[0], kUnwritten);
      EXPECT_EQ(module->state.idleCount, 5000);
      EXPECT_TRUE(host.calls.empty());
    }
  }
}

TEST_F(PlayLoop, TheLoopsPutBackTheFloatingPointStateTheyFound) {
  const platform::FpState entry = platform::currentFpState();
  // Round up, round down and nearest with flush-to-zero, on SSE; the x87 word's precision.
  const platform::FpState states[] = {
      {static_cast<uint16_t>((entry.x87Control & ~0x0C00) | 0x0800),
       (entry.mxcsr & ~0x6000u) | 0x4000u},
      {static_cast<uint16_t>((entry.x87Control & ~0x0C00) | 0x0400),
       (entry.mxcsr & ~0x6000u) | 0x2000u},
      {static_cast<uint16_t>(entry.x87Control & ~0x0300), entry.mxcsr | 0x8000u},
  };
  for (const ProcessEntry loop :
       {&PlaybackModule::processPlayEntry, &PlaybackModule::processRepeatEntry}) {
    for (const platform::FpState& state : states) {
      start(2000, 64);
      platform::loadFpState(state);
      loop(module, 0, 64);
      const platform::FpState after = platform::currentFpState();
      platform::loadFpState(entry);
      EXPECT_EQ(after.x87Control, state.x87Control);
      EXPECT_EQ(after.mxcsr & ~0x3Fu, state.mxcsr & ~0x3Fu) << "sticky flags aside";
    }
  }
}

// NaN, infinities, huge and denormal values on every input and on all at once, in both
// directions and both loops, over whole blocks, from the middle of a block on, and for one
// block before the inputs come back: the audio outputs stay numbers no larger than the file's
// samples, and nothing converts out of range (the sanitizer builds check the conversions).
// Play Length is left out: garbage in, garbage out there.
TEST_F(PlayLoop, HostileInputValuesLeaveTheAudioOutputsSilentOrWithinTheFile) {
  constexpr int32_t kBlock = 64;
  constexpr int32_t kBlocks = 4;
  const float values[] = {kNan,   kInf, -kInf, 1e30f,  -1e30f, 3e38f,
                          -3e38f, 3e9f, -3e9f, 1e-40f, -1e-40f};
  struct Span {
    const char* name;
    int32_t from;
    int32_t to;
  };
  const Span spans[] = {{"every block", 0, kBlock * kBlocks},
                        {"from mid-block on", kBlock + 5, kBlock * kBlocks},
                        {"for one block", kBlock, 2 * kBlock}};
  for (bool repeatOn : {false, true}) {
    for (int16_t direction : {int16_t{0}, int16_t{1}}) {
      for (int32_t pin = 0; pin <= kInputs; ++pin) {  // kInputs: all six at once
        for (float value : values) {
          for (const Span& span : spans) {
            SCOPED_TRACE(std::string(repeatOn ? "repeat" : "play") + (direction ? " rev" : " fwd") +
                         " pin " + std::to_string(pin) + " " + std::to_string(value) + " " +
                         span.name);
            start(rampWav(3000), kBlock * kBlocks);
            stream(repeatOn);
            setDirection(direction);
            for (int32_t p = 0; p < kInputs; ++p) {
              if (pin != kInputs && p != pin) continue;
              for (int32_t i = span.from; i < span.to; ++i) {
                inputs[p][static_cast<size_t>(i)] = value;
              }
            }
            for (int32_t block = 0; block < kBlocks; ++block) run(block * kBlock, kBlock);
            for (const Output side : {LEFT, RIGHT}) {
              for (int32_t i = 0; i < kBlock * kBlocks; ++i) {
                const float out = outputs[side][static_cast<size_t>(i)];
                ASSERT_TRUE(std::isfinite(out)) << "sample " << i;
                ASSERT_LE(std::fabs(out), 1.0f) << "sample " << i;
              }
            }
          }
        }
      }
    }
  }
}

TEST_F(PlayLoop, TheIdleCountStopsAtItsLargestValue) {
  start(100, 8);
  set(GATE, 0.0f);
  module->state.idleCount = INT32_MAX - 2;
  runAll();
  EXPECT_EQ(module->state.idleCount, INT32_MAX);
}

// Constant inputs make a steady run, which the loop plays on a short path; a change of any
// input, wherever it falls in the block, must still act on its own sample.
TEST_F(PlayLoop, AnInputChangeInsideASteadyRunActsOnItsOwnSample) {
  struct Case {
    const char* name;
    Input pin;
    float value;
    bool sounds;      // at the changed sample
    double position;  // the frame it sounds, if it does
    double next;      // the frame the sample after it sounds
  };
  const Case cases[] = {
      {"start adj above the position", START_ADJ, 0.9f, false, 0, -1},
      {"end adj below the position", END_ADJ, 0.001f, false, 0, -1},
      {"the gate going off", GATE, 0.0f, false, 0, -1},
      {"a rewind", REWIND, 1.0f, true, 0.0, 1.0},
      {"a file pos change", FILE_POS, 0.5f, false, 0, 499.5},
      {"a pitch an octave up", PITCH, 0.6f, true, -1, -2},
  };
  for (const Case& c : cases) {
    for (int32_t at : {19, 20, 21, 22, 62, 63}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
      start(1000, 64);
      setFrom(c.pin, at, c.value);
      runAll();
      for (int32_t i = 0; i < at; ++i) expectPosition(i, i);
      const double position = c.position < 0 ? at : c.position;
      if (c.sounds) {
        expectPosition(at, position);
      } else {
        expectSilent(at);
      }
      if (at + 1 < 64 && c.next != -1) {
        expectPosition(at + 1, c.next == -2 ? at + module->state.increment : c.next);
      }
    }
  }
}

}  // namespace
