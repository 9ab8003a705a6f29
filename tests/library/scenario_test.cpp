// Whole scenarios through the module library as a host loads it: the host stand-in
// feeds the inputs, splits blocks at events and records what comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host_instance.h"
#include "reference_frames.h"
#include "reference_replay.h"
#include "scenario_library.h"
#include "test_wav.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// From `first`, `count` samples sound the file from `position` on by `step` per sample,
// at `gain` of its level; a run with `silent` set holds 0 on both outputs.
struct Stretch {
  int32_t first;
  int32_t count;
  double position = 0.0;
  double step = 1.0;
  float gain = 1.0f;
  bool silent = false;
};
Stretch silence(int32_t first, int32_t count) { return {first, count, 0.0, 0.0, 1.0f, true}; }
Stretch at(int32_t sample, double position, float gain = 1.0f) {
  return {sample, 1, position, 0.0, gain};
}

// 0 up to `sample`, then `value`.
std::vector<float> stepAt(size_t sample, float value) {
  std::vector<float> samples(sample + 1, 0.0f);
  samples.back() = value;
  return samples;
}

struct Signal {
  const char* input;
  std::vector<float> samples;  // the last one is held
};
struct ListValue {
  const char* list;
  int32_t item;
};

struct Case {
  const char* name;
  TestWav wav;
  std::vector<ListValue> lists;
  std::vector<Signal> signals;
  int32_t length;
  std::vector<Stretch> expected;
  float hostRate = 44100.0f;
};

class Scenario : public ::testing::Test {
 protected:
  std::unique_ptr<HostInstance> host;
  ReferenceFrames frames;

  // Opens an instance with the file on its file pin from sample 0; Gate is on unless
  // a signal says otherwise.
  void start(const std::string& name, const TestWav& wav, HostSettings settings = {}) {
    settings.baseFolder = testFolder();
    settings.keepHistory = true;
    std::string fileName = "Scenario_" + name + ".wav";
    for (char& c : fileName) {
      if (c == ' ' || c == '/' || c == ',') c = '_';
    }
    wav.writeTo(settings.baseFolder + "/" + fileName);
    frames = referenceFramesOf(settings.baseFolder + "/" + fileName);
    std::string error;
    host = HostInstance::create(scenarioLibrary(), settings, error);
    ASSERT_NE(host, nullptr) << error;
    host->setControl(input("Wave File in"), fileName, 0);
    feed("Gate", {1.0f});
  }
  // Pins are found by name, as a host finds them.
  int32_t input(const char* name) const {
    const int32_t pin = host->findPin(name, PIN_INPUT);
    EXPECT_GE(pin, 0) << "no input named " << name;
    return pin;
  }
  int32_t outputPin(const char* name) const {
    const int32_t pin = host->findPin(name, PIN_OUTPUT);
    EXPECT_GE(pin, 0) << "no output named " << name;
    return pin;
  }
  const std::vector<float>& output(const char* name) const { return host->output(outputPin(name)); }
  void feed(const char* name, std::vector<float> samples) {
    EXPECT_TRUE(host->setInputSignal(input(name), std::move(samples))) << name;
  }
  void setList(const char* name, int32_t item) {
    EXPECT_TRUE(host->setListValue(input(name), item, 0)) << name;
  }
  void expectRuns(const std::vector<Stretch>& runs) {
    const std::vector<float>& left = output("Output L");
    const std::vector<float>& right = output("Output R");
    for (const Stretch& run : runs) {
      for (int32_t k = 0; k < run.count; ++k) {
        const auto s = static_cast<size_t>(run.first + k);
        ASSERT_LT(s, left.size());
        const double position = run.position + k * run.step;
        const float l = run.silent ? 0.0f : between(frames.left, position) * run.gain;
        const float r = run.silent ? 0.0f : between(frames.right, position) * run.gain;
        EXPECT_NEAR(left[s], l, kSampleTolerance) << "sample " << s;
        EXPECT_NEAR(right[s], r, kSampleTolerance) << "sample " << s;
      }
    }
  }
  // Positions read back from the File Pos output, in frames.
  std::vector<double> positions(int32_t lastFrame) const {
    std::vector<double> result;
    for (float p : output("File Pos")) result.push_back(static_cast<double>(p) * lastFrame);
    return result;
  }
};

const float kStart = 0.1f * 999.0f;  // Start Adj 0.1 of a 1000-frame file
const float kEnd = 0.9f * 999.0f;    // End Adj 0.9
const Signal kRange[] = {{"Start Adj", {0.1f}}, {"End Adj", {0.9f}}, {"File Pos", {0.5f}}};

std::vector<Signal> withRange(std::vector<Signal> signals) {
  signals.insert(signals.begin(), std::begin(kRange), std::end(kRange));
  return signals;
}

TEST_F(Scenario, PlaysTheFileAsItsControlsSay) {
  const Case cases[] = {
      {"forward through 2000 frames",
       rampWav(2000),
       {{"Repeat", 0}},
       {},
       2003,
       {{0, 2000}, silence(2000, 3)}},
      {"forward through 1024 frames",
       rampWav(1024),
       {{"Repeat", 0}},
       {},
       1027,
       {{0, 1024}, silence(1024, 3)}},
      {"backward from 1999",
       rampWav(2000),
       {{"Repeat", 0}, {"Direction", 1}},
       {{"Rewind", {1.0f, 0.0f}}},
       2002,
       {{0, 2000, 1999.0, -1.0}, silence(2000, 2)}},
      {"an off/on gate, negative included",
       rampWav(100),
       {{"Repeat", 0}},
       {{"Gate", {0, 1, 1, 0, -1, -1, 0}}},
       7,
       {silence(0, 1), {1, 2, 0.0}, silence(3, 1), {4, 2, 2.0}, silence(6, 1)}},
      {"a trigger plays on",
       rampWav(100),
       {{"Repeat", 0}, {"Gate Mode", 1}},
       {{"Gate", {0, 1, 0}}},
       6,
       {silence(0, 1), {1, 5, 0.0}}},
      {"rewind, full, forward",
       rampWav(1000),
       {{"Repeat", 0}},
       withRange({{"Rewind", {0, 0, 0, 1}}}),
       6,
       {silence(0, 1), {1, 2, 499.5}, {3, 3, kStart}}},
      {"rewind, full, backward",
       rampWav(1000),
       {{"Repeat", 0}, {"Direction", 1}},
       withRange({{"Rewind", {0, 0, 0, 1}}}),
       6,
       {silence(0, 1), {1, 2, 499.5, -1.0}, {3, 3, kEnd, -1.0}}},
      {"rewind, file pos, forward",
       rampWav(1000),
       {{"Repeat", 0}, {"Rewind Mode", 1}},
       withRange({{"Rewind", {0, 0, 0, 1}}}),
       6,
       {silence(0, 1), {1, 2, 499.5}, {3, 3, 499.5}}},
      {"rewind, file pos, backward",
       rampWav(1000),
       {{"Repeat", 0}, {"Rewind Mode", 1}, {"Direction", 1}},
       withRange({{"Rewind", {0, 0, 0, 1}}}),
       6,
       {silence(0, 1), {1, 2, 499.5, -1.0}, {3, 3, 499.5, -1.0}}},
      {"rewind on a step from 0 to -1",
       rampWav(1000),
       {{"Repeat", 0}},
       withRange({{"Rewind", {0, 0, 0, -1}}}),
       6,
       {{3, 3, kStart}}},
      {"no rewind on a step from 0.3 to 0.7",
       rampWav(1000),
       {{"Repeat", 0}},
       withRange({{"Rewind", {0, 0, 0, 0.3f, 0.3f, 0.7f}}}),
       8,
       {{3, 5, kStart}}},
      {"a file pos change mid-block",
       rampWav(1000),
       {{"Repeat", 0}},
       {{"File Pos", stepAt(10, 0.25f)}},
       16,
       {{0, 10, 0.0}, silence(10, 1), {11, 5, 249.75}}},
      {"start adj above end adj",
       rampWav(1000),
       {{"Repeat", 0}},
       {{"Start Adj", {0.6f}}, {"End Adj", {0.4f}}},
       20,
       {silence(0, 20)}},
      {"a file at 44100 Hz on a 48000 Hz host",
       rampWav(1000),
       {{"Repeat", 0}},
       {},
       900,
       {{0, 900, 0.0, 44100.0f / 48000.0f}},
       48000.0f},
      {"mono", rampWav(1500, 1, 16), {{"Repeat", 0}}, {}, 1501, {{0, 1500}, silence(1500, 1)}},
      {"24-bit", rampWav(1500, 2, 24), {{"Repeat", 0}}, {}, 1501, {{0, 1500}, silence(1500, 1)}},
      {"24-bit mono",
       rampWav(1500, 1, 24),
       {{"Repeat", 0}},
       {},
       1501,
       {{0, 1500}, silence(1500, 1)}},
      {"repeat over 0 to 100",
       rampWav(1001),
       {},
       {{"End Adj", {0.1f}}},
       251,
       {at(0, 0, 0.75f), at(50, 50, 0.7625f), at(99, 99, 0.77475f), at(100, 0, 0.75f),
        at(250, 50, 0.7625f)}},
      {"repeat over 5000 to 20000",
       rampWav(20001),
       {},
       {{"Start Adj", {0.25f}}, {"Rewind", {1, 0}}},
       15002,
       {at(0, 5000, 0.75f),
        at(999, 5999, 0.99975f),
        {1000, 13001, 6000.0},
        at(14001, 19001, 0.99975f),
        at(14999, 19999, 0.75025f),
        at(15000, 5000, 0.75f),
        at(15001, 5001, 0.75025f)}},
      {"use file loop",
       loopedRamp(3001, 1000, 2000),
       {{"Use File Loop", 1}},
       {{"Start Adj", {0.1f}}, {"End Adj", {0.9f}}, {"Rewind", {1, 0}}},
       1701,
       {at(0, 300, 0.825f), at(1699, 1999, 0.75025f), at(1700, 1000)}},
      {"a trigger plays on under repeat, through a file pos change",
       rampWav(1001),
       {{"Gate Mode", 1}},
       {{"End Adj", {0.1f}}, {"Gate", {1, 0}}, {"File Pos", stepAt(150, 0.05f)}},
       251,
       {at(0, 0, 0.75f), at(99, 99, 0.77475f), at(100, 0, 0.75f), silence(150, 1),
        at(151, 50, 0.7625f), at(250, 49, 0.76225f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSettings settings;
    settings.sampleRate = c.hostRate;
    settings.blockSize = 64;
    start(c.name, c.wav, settings);
    for (const ListValue& v : c.lists) setList(v.list, v.item);
    for (const Signal& s : c.signals) feed(s.input, s.samples);
    host->render(c.length);
    expectRuns(c.expected);
    // And every sample of all four outputs as the reference player gives it.
    const ReferenceFile file = referenceFileOf(c.wav);
    ReplayScript script;
    script.files.push_back({&file, 0});
    for (const ListValue& v : c.lists) script.lists.push_back({input(v.list), v.item, 0});
    EXPECT_TRUE(matchesReference(*host, script, c.hostRate, settings.blockSize));
  }
}

// The step read back from the File Pos output: 2^(10 × (Pitch − 0.5)) per sample within
// the table's interpolation, or the previous step where Pitch lies outside the table.
TEST_F(Scenario, PitchSetsTheStepAtOneVoltPerOctave) {
  struct PitchCase {
    float pitch;
    double step;
    double tolerance;
  };
  const PitchCase cases[] = {{0.5f, 1.0, 0.0},
                             {0.6f, 2.0, 2e-3},
                             {1.0f, 1.0, 0.0},
                             {-1.0f, 0x1p-15, 1e-12},
                             {kNan, 1.0, 0.0}};
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(c.pitch);
    start("pitch", rampWav(3000));
    setList("Repeat", 0);
    feed("Pitch", {c.pitch});
    host->render(40);
    const std::vector<double> p = positions(2999);
    for (size_t i = 1; i < p.size(); ++i) {
      EXPECT_NEAR(p[i] - p[i - 1], c.step, c.tolerance + 1e-3 * c.step) << i;
    }
  }
}

TEST_F(Scenario, PlayLengthIsTheRangeInMillisecondsOverTen) {
  start("play length", rampWav(1001));
  feed("Start Adj", {0.25f});
  feed("End Adj", {0.75f});
  feed("Rewind", {1.0f, 0.0f});
  host->render(8);
  for (float length : output("Play Length (ms)")) {
    EXPECT_FLOAT_EQ(length, 500 * 100 / 44100.0f);
  }
}

constexpr const char* kOutputs[] = {"Output L", "Output R", "File Pos", "Play Length (ms)"};

// Block size 64: silence from sample 0 sleeps after the block that takes the count past
// 1064, the one from 1024 to 1088; a block size of 16 set after open sleeps after the
// block from 960 to 1024, past 1016.
TEST_F(Scenario, ASilentModuleAsksToSleepAfterABlockPlus1000Samples) {
  struct SleepCase {
    const char* name;
    int32_t blockSizeAfterOpen;
    int32_t sleepClock;
  };
  for (const SleepCase& c :
       {SleepCase{"block size 64", 64, 1024}, SleepCase{"changed to 16", 16, 960}}) {
    SCOPED_TRACE(c.name);
    HostSettings settings;
    settings.blockSize = 64;
    start("sleep", rampWav(100), settings);
    feed("Gate", {0.0f});
    host->dispatch(MOD_SET_BLOCK_SIZE, 0, c.blockSizeAfterOpen);
    host->render(c.sleepClock);
    host->clearLogs();
    host->render(64);
    EXPECT_EQ(host->sleepClocks(), (std::vector<int64_t>{c.sleepClock}));
    const std::vector<HostCall> calls = host->trace();
    std::vector<HostCall> expected;
    for (const char* name : kOutputs) {
      expected.push_back({HOST_GET_SAMPLE_CLOCK, 0, 0, 0, 0.0f});
      expected.push_back(
          {HOST_SET_PIN_STATUS, outputPin(name), STREAM_ONE_OFF, c.sleepClock, 0.0f});
    }
    expected.push_back({HOST_SLEEP, 0, 0, 0, 0.0f});
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(host->asleep());
  }
}

// A Pitch that changes on every sample streams, which installs the play loop; 65 silent
// samples later the loop hands over to the idle loop, once.
TEST_F(Scenario, ThePlayLoopHandsOverAfterABlockAndOneSampleOfSilence) {
  HostSettings settings;
  settings.blockSize = 64;
  start("handover", rampWav(100), settings);
  setList("Repeat", 0);
  feed("Gate", {0.0f});
  std::vector<float> wobble(200);
  for (size_t i = 0; i < wobble.size(); ++i) wobble[i] = 0.5f + 0.001f * static_cast<float>(i % 2);
  feed("Pitch", wobble);
  host->clearLogs();
  const auto processChanges = [&] {
    int32_t changes = 0;
    for (const HostCall& call : host->trace()) changes += call.opcode == HOST_PROCESS_CHANGED;
    host->clearLogs();
    return changes;
  };
  host->render(64);
  EXPECT_EQ(processChanges(), 2) << "idle after the load, the play loop once Pitch streams";
  host->render(1);
  EXPECT_EQ(processChanges(), 1) << "the 65th silent sample hands over";
  host->render(63);
  EXPECT_EQ(processChanges(), 0) << "once";
}

// What makes a position or a play length no number: a host rate of 0, NaN, an infinity or
// one so small that the step overflows, set for the instance's life; or NaN or an infinity
// on File Pos, Start Adj or End Adj for 40 samples.
struct NonFiniteCause {
  const char* name;
  float hostRate;
  const char* input = nullptr;
  float value = 0.0f;
};
constexpr int32_t kCauseFrom = 100;
constexpr int32_t kCauseUntil = 140;
constexpr int32_t kRewindAt = 142;  // after the sample that takes File Pos back
constexpr int32_t kCauseLength = 400;

const NonFiniteCause kNonFiniteCauses[] = {
    {"host rate 0", 0.0f},
    {"host rate NaN", kNan},
    {"host rate +inf", kInf},
    {"host rate -inf", -kInf},
    {"host rate 1e-45", 1e-45f},
    {"host rate 1e-37", 1e-37f},
    {"File Pos NaN", 44100.0f, "File Pos", kNan},
    {"File Pos +inf", 44100.0f, "File Pos", kInf},
    {"File Pos -inf", 44100.0f, "File Pos", -kInf},
    {"Start Adj NaN", 44100.0f, "Start Adj", kNan},
    {"Start Adj +inf", 44100.0f, "Start Adj", kInf},
    {"Start Adj -inf", 44100.0f, "Start Adj", -kInf},
    {"End Adj NaN", 44100.0f, "End Adj", kNan},
    {"End Adj +inf", 44100.0f, "End Adj", kInf},
    {"End Adj -inf", 44100.0f, "End Adj", -kInf},
};

// Alike to the bit: a NaN matches the same NaN, and 0 does not match -0.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class NonFiniteScenario : public Scenario {
 protected:
  // Plays the cause, or none, over a range with a Rewind after it, in one of the eight
  // ways Repeat, Direction and Rewind Mode combine.
  void play(const NonFiniteCause* cause, const TestWav& wav, int32_t way) {
    HostSettings settings;
    settings.sampleRate = cause != nullptr ? cause->hostRate : 44100.0f;
    settings.blockSize = 64;
    start("non-finite", wav, settings);
    setList("Repeat", way & 1);
    setList("Direction", (way >> 1) & 1);
    setList("Rewind Mode", (way >> 2) & 1);
    // A range of 30 frames, which Repeat wraps over in either direction while a cause lasts.
    const float normal[] = {0.115f, 0.1f, 0.13f};
    const char* const inputs[] = {"File Pos", "Start Adj", "End Adj"};
    for (int32_t k = 0; k < 3; ++k) {
      std::vector<float> samples(kCauseUntil + 1, normal[k]);
      if (cause != nullptr && cause->input != nullptr && std::string(cause->input) == inputs[k]) {
        std::fill(samples.begin() + kCauseFrom, samples.begin() + kCauseUntil, cause->value);
      }
      feed(inputs[k], samples);
    }
    feed("Rewind", stepAt(kRewindAt, 1.0f));
    host->render(kCauseLength);
  }
};

// Each output stays a finite number on every sample while the cause lasts, in every way of
// playing, on a file of 1000 frames and on one of a single frame (where an infinite Start
// Adj or End Adj times the last frame's index is NaN); once an input cause has ended,
// the Rewind after it plays on exactly as a run without the cause does.
TEST_F(NonFiniteScenario, NoCauseMakesAnOutputOtherThanAFiniteNumber) {
  for (const int32_t frames : {1000, 1}) {
    const TestWav wav = rampWav(frames);
    for (int32_t way = 0; way < 8; ++way) {
      play(nullptr, wav, way);
      std::vector<std::vector<float>> expected;
      for (const char* name : kOutputs) expected.push_back(output(name));
      for (const NonFiniteCause& cause : kNonFiniteCauses) {
        SCOPED_TRACE(testing::Message()
                     << cause.name << ", " << frames << " frames, repeat " << (way & 1)
                     << ", direction " << ((way >> 1) & 1) << ", rewind mode " << ((way >> 2) & 1));
        play(&cause, wav, way);
        for (size_t o = 0; o < std::size(kOutputs); ++o) {
          const std::vector<float>& got = output(kOutputs[o]);
          ASSERT_EQ(got.size(), static_cast<size_t>(kCauseLength));
          int32_t notFinite = 0;
          int32_t differing = 0;
          for (int32_t k = 0; k < kCauseLength; ++k) {
            notFinite += !std::isfinite(got[k]);
            differing += k >= kRewindAt && !sameBits(got[k], expected[o][k]);
          }
          EXPECT_EQ(notFinite, 0) << kOutputs[o];
          if (cause.input != nullptr) {
            EXPECT_EQ(differing, 0) << kOutputs[o] << " after the Rewind";
          }
        }
      }
    }
  }
}

// Where a cause leaves an output no number to show, it shows 0.
TEST_F(NonFiniteScenario, AnOutputWithNoNumberToShowReadsZero) {
  struct ZeroCase {
    NonFiniteCause cause;
    const char* output;
    int32_t first;  // the samples from here up to `last` read 0
    int32_t last;
  };
  const ZeroCase cases[] = {
      {{"host rate 0", 0.0f}, "Play Length (ms)", 1, kCauseLength},
      {{"host rate NaN", kNan}, "File Pos", 1, kCauseLength},
      {{"File Pos NaN", 44100.0f, "File Pos", kNan}, "File Pos", kCauseFrom, kCauseUntil},
      {{"End Adj NaN", 44100.0f, "End Adj", kNan}, "Play Length (ms)", kCauseFrom, kCauseUntil},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.cause.name);
    play(&c.cause, rampWav(1000), 0);
    const std::vector<float>& got = output(c.output);
    for (int32_t k = c.first; k < c.last; ++k) {
      EXPECT_TRUE(sameBits(got[k], 0.0f)) << "sample " << k << ": " << got[k];
    }
  }
}

}  // namespace
