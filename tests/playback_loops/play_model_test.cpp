// The model of play without frames takes the steps the loops take: from where a load leaves
// an instance, a block played through the model leaves the instance's whole play state, to
// the bit, and the model tells which of its samples produced a frame.
#include "play_model.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fp_control.h"
#include "module_fixture.h"
#include "play_state_bits.h"
#include "test_wav.h"
#include "wave_file.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct Case {
  const char* name;
  bool repeatOn;
  int32_t frames;  // of the ramp file
  int32_t length;  // of the block
  std::function<void(PlaySettings&)> lists;
  std::function<void()> inputs;
  float hostRate = 44100.0f;
  int32_t loopStart = 0;  // 0, 0: the file's second quarter
  int32_t loopEnd = 0;
};

// The state after each sample, and whether it produced a frame of the file.
struct Trail {
  std::vector<PlayState> states;
  std::vector<bool> framed;
};

class ModelOfPlay : public ModuleFixture {
 protected:
  // An instance with the case's file, lists and inputs, and a model of the same load.
  playback::PlayModel start(const Case& c) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open(c.hostRate);
    const bool ownLoop = c.loopEnd > 0;
    load(loopedRamp(c.frames, ownLoop ? c.loopStart : c.frames / 4,
                    ownLoop ? c.loopEnd : c.frames / 2),
         c.name);
    stream(c.repeatOn);
    if (c.lists) c.lists(module->settings);
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);  // the step's sign follows Direction
    connect(c.length);
    c.inputs();
    const WaveFile& file = *module->window.waveFile;
    return playback::PlayModel(
        module->settings, module->settings.hostRate,
        {module->window.frameCount, module->fileRate, file.loopStart(), file.loopEnd()});
  }

  // The block played one sample a call, each taking every step.
  Trail playSampleBySample(const Case& c) {
    Trail trail;
    for (int32_t i = 0; i < c.length; ++i) {
      if (c.repeatOn) {
        module->processRepeat(i, 1);
      } else {
        module->processPlay(i, 1);
      }
      trail.states.push_back(module->state);
      trail.framed.push_back(module->state.idleCount == 0);
    }
    return trail;
  }

  void alternate(Input pin, float a, float b, size_t every) {
    auto& values = inputs[pin];
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / every) % 2 == 0 ? a : b;
  }
};

TEST_F(ModelOfPlay, LeavesTheStateTheLoopsLeaveAndTellsTheLastSampleThatProducedAFrame) {
  const Case cases[] = {
      {"forward through the end of the file", false, 2000, 2100, nullptr, [] {}},
      {"forward onto the end of the range", false, 2000, 300, nullptr,
       [this] { set(END_ADJ, 100.0f / 1999.0f); }},
      {"backward from the end after a rewind", false, 3000, 2500,
       [](PlaySettings& f) { f.direction = playback::kReverse; },
       [this] { inputs[REWIND][0] = 1.0f; }},
      {"trigger mode with gate pulses", false, 2000, 600, [](PlaySettings& f) { f.gateMode = 1; },
       [this] { alternate(GATE, 0.0f, 1.0f, 37); }},
      {"a nan pitch", false, 2000, 200, nullptr, [this] { setFrom(PITCH, 50, kNan); }},
      {"file pos moving play outside the file", false, 2000, 400, nullptr,
       [this] {
         setFrom(FILE_POS, 100, 1.5f);
         setFrom(FILE_POS, 200, 0.5f);
       }},
      {"repeat over a short range", true, 2000, 1500, nullptr, [this] { set(END_ADJ, 0.05f); }},
      {"repeat backward over the file's loop", true, 4000, 3000,
       [](PlaySettings& f) {
         f.direction = playback::kReverse;
         f.useFileLoop = 1;
       },
       [this] { set(PITCH, 0.63f); }},
      {"pitch steps at another host rate", false, 3000, 1500, nullptr,
       [this] {
         for (size_t i = 0; i < inputs[PITCH].size(); ++i) {
           inputs[PITCH][i] = 0.4f + 0.01f * static_cast<float>(i / 50);
         }
       },
       48000.0f},
      {"repeat to the file pos target", true, 2000, 1200,
       [](PlaySettings& f) { f.rewindMode = playback::kRewindToFilePos; },
       [this] {
         set(END_ADJ, 0.3f);
         setFrom(FILE_POS, 7, 0.2f);
       }},
      {"repeat while end adj flips between 0 and -0", true, 2000, 200, nullptr,
       [this] { alternate(END_ADJ, 0.0f, -0.0f, 13); }},
      {"repeat wrapping to a file pos target past the file and back", true, 2000, 300,
       [](PlaySettings& f) { f.rewindMode = playback::kRewindToFilePos; },
       [this] {
         set(END_ADJ, 0.3f);
         setFrom(FILE_POS, 50, 1.5f);
         setFrom(FILE_POS, 150, 0.1f);
       }},
      {"repeat ending the block at a file pos target past the file", true, 2000, 300,
       [](PlaySettings& f) { f.rewindMode = playback::kRewindToFilePos; },
       [this] {
         set(END_ADJ, 0.3f);
         setFrom(FILE_POS, 50, 1.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playback::PlayModel model = start(c);
    ASSERT_EQ(firstDifference(model.state(), module->state), -1)
        << "the model starts at " << model.state() << "where the load leaves " << module->state;
    const int32_t last = model.play(module->buffers, c.length);
    const Trail trail = playSampleBySample(c);
    EXPECT_EQ(firstDifference(model.state(), module->state), -1)
        << "the model leaves " << model.state() << "where the loops leave " << module->state;
    int32_t lastFramed = -1;
    for (int32_t i = 0; i < c.length; ++i) lastFramed = trail.framed[i] ? i : lastFramed;
    EXPECT_EQ(last, lastFramed);
  }
}

// Held inputs play until the first sample that produces no frame, which is played too.
TEST_F(ModelOfPlay, PlaysHeldInputsUntilTheFirstSampleThatProducesNoFrame) {
  const Case cases[] = {
      {"through the end of the file", false, 2000, 2100, nullptr, [] {}},
      {"onto the end of the range", false, 2000, 300, nullptr,
       [this] { set(END_ADJ, 100.0f / 1999.0f); }},
      {"at a step that does not divide the range", false, 3000, 3000, nullptr,
       [this] {
         set(END_ADJ, 0.7f);
         set(PITCH, 0.57f);
       }},
      {"under repeat, which plays on", true, 2000, 1500, nullptr, [this] { set(END_ADJ, 0.05f); }},
      {"under repeat over a file loop that runs past the file", true, 2000, 3000,
       [](PlaySettings& f) { f.useFileLoop = 1; }, [] {}, 44100.0f, 1500, 2600},
      {"with the gate closed", false, 2000, 50, nullptr, [this] { set(GATE, 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playback::PlayModel model = start(c);
    const int64_t sounded =
        model.playWhileSounding(playback::inputsAt(module->buffers, 0), c.length);
    const Trail trail = playSampleBySample(c);
    int64_t leading = 0;
    while (leading < c.length && trail.framed[static_cast<size_t>(leading)]) ++leading;
    EXPECT_EQ(sounded, leading);
    const auto after = static_cast<size_t>(leading < c.length ? leading : c.length - 1);
    EXPECT_EQ(firstDifference(model.state(), trail.states[after]), -1)
        << "the model leaves " << model.state() << "where the loops leave " << trail.states[after];
  }
}

// The tool warns of a Pitch by the lookup's own test and takes the top of the pitches it plays
// from kPitchPastTable: the table takes each end's neighbour inside it and neither end.
TEST(PitchLookup, TakesThePitchesStrictlyBetweenTheTablesEnds) {
  const float lowest = -1.0f - 1.0f / static_cast<float>(kPitchStepsPerUnit);
  const struct {
    float pitch;
    bool taken;
  } cases[] = {
      {lowest, false},
      {std::nextafter(lowest, 0.0f), true},
      {kRecordedPitch, true},
      {std::nextafter(playback::kPitchPastTable, 0.0f), true},
      {playback::kPitchPastTable, false},
      {std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(playback::looksUpPitch(c.pitch), c.taken) << c.pitch;
}

}  // namespace

// Held inputs in plain forward play, also far into files of up to 2^31 frames where a step
// rounds in every binade: the model counts the positions, and ends on the one, that the loops'
// steps give one sample at a time under their rounding.
TEST(ModelOfPlayFarIntoAFile, CountsThePositionsThatStepsOneAtATimeGive) {
  constexpr float kLowestPitch = -1.0f;
  const struct {
    const char* name;
    int32_t frames;
    int32_t fileRate;
    float hostRate;
    playback::SampleInputs held;
    int64_t most;
  } cases[] = {
      {"the last 1 % of the largest file",
       INT32_MAX,
       48000,
       44100.0f,
       {1.0f, 0.0f, 0.99f, 0.0f, 1.0f, 0.5f},
       INT64_MAX},
      {"past 2^25 frames, where the last frame as a float lies past the file",
       (1 << 25) + 4,
       44100,
       44100.0f,
       {1.0f, 0.0f, 0.9f, 0.0f, 1.0f, 0.5f},
       INT64_MAX},
      {"the lowest pitch halfway into the largest file, where each step is cut to the grid",
       INT32_MAX,
       44100,
       48000.0f,
       {1.0f, 0.0f, 0.5f, 0.0f, 0.50000012f, kLowestPitch},
       INT64_MAX},
      {"at the lowest pitch",
       2000,
       44100,
       44100.0f,
       {1.0f, 0.0f, 0.95f, 0.0f, 1.0f, kLowestPitch},
       INT64_MAX},
      {"a step of many bits from frame 0 to a range end between frames",
       3000000,
       44100,
       48000.0f,
       {1.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0.57f},
       INT64_MAX},
      {"stopped by the count",
       3000000,
       44100,
       48000.0f,
       {1.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0.57f},
       1000},
      {"a step below the spacing of positions, which holds the position",
       INT32_MAX,
       1,
       768000.0f,
       {1.0f, 0.0f, 0.5f, 0.0f, 1.0f, kLowestPitch},
       10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaySettings lists;
    lists.repeat = 0;
    playback::PlayModel model(lists, c.hostRate, {c.frames, c.fileRate, 0, 0});
    // Up to the first sample that sounds: File Pos is taken over, then Pitch looked up.
    int64_t first = 0;
    for (int k = 0; k < 3 && first == 0; ++k) first = model.playWhileSounding(c.held, 1);
    ASSERT_EQ(first, 1);
    const PlayState s = model.state();
    int64_t stepped = 0;
    double p = s.playPos;
    {
      const platform::TruncatingScope truncating;
      while (stepped < c.most && p <= s.endPos && p < c.frames) {
        p += s.increment;
        ++stepped;
      }
      // The first that does not sound is played too: inside the range it moves on.
      if (stepped < c.most && p <= s.endPos) p += s.increment;
    }
    EXPECT_EQ(model.playWhileSounding(c.held, c.most), stepped);
    EXPECT_TRUE(sameBits(model.state().playPos, p)) << model.state().playPos << " " << p;
  }
}
