// A block played in one call runs its stretches of repeated inputs on the loops' short
// path; played one sample per call, every sample takes every step. Both must give the same
// outputs and leave the same state, to the bit, whatever the inputs and settings.
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "loop_fixture.h"
#include "test_wav.h"

namespace {

// Plays each case twice, with the module opened and the ramp loaded anew each time, and compares
// what the two runs leave. A Case carries the ramp and block lengths plus two hooks, one for the
// module's settings and one for the input buffers. play() runs these in a fixed order, drives the
// chosen loop and copies the results into a Played, since both runs share the fixture's module and
// buffers. The test then checks the outputs first and the remaining state after them.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
  const char* name;
  bool repeatOn;
  int32_t frames;  // of the ramp file
  int32_t length;  // of the block
  // May be null; inputs below is called unconditionally, so a case with nothing to set passes an
  // empty lambda.
  std::function<void(PlaybackModule&)> settings;
  std::function<void()> inputs;
  // The step shrinks as this rises, so kInf holds the position.
  float hostRate = 44100.0f;
};

// Everything a block leaves behind that the host or a later block can see.
struct Played {
  std::vector<float> outputs[4];
  double playPos;
  float state[6];
  int32_t counts[4];
  bool playing;
  ProcessEntry entry;
};

template <typename T>
bool sameBits(const T& a, const T& b) {
  // Bits tell 0 from -0 and match a NaN with its own copy, where == would do the opposite. This
  // needs types without padding, such as the float and double passed here.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class SteadyPath : public LoopFixture {
 protected:
  Played play(const Case& c, bool oneCall) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open(c.hostRate);
    load(loopedRamp(c.frames, c.frames / 4, c.frames / 2),
         std::string(c.name) + (oneCall ? "1" : "n"));
    stream(c.repeatOn);
    // Runs after the load, so a case can put its own frameCount or playPos over what loading left.
    if (c.settings) c.settings(*module);
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);  // the step's sign follows Direction
    connect(c.length);
    // Writes into the buffers by sample index, so connect must come first.
    c.inputs();
    // Calls the loop directly, not through currentProcess(), so both runs stay on the same loop
    // even if the module hands over to idle midway.
    const auto block = [&](int32_t start, int32_t count) {
      if (c.repeatOn) {
        module->processRepeat(start, count);
      } else {
        module->processPlay(start, count);
      }
    };
    if (oneCall) {
      block(0, c.length);
    } else {
      // A call of one sample has no neighbour to repeat, so no run can form.
      for (int32_t i = 0; i < c.length; ++i) block(i, 1);
    }
    Played p{};
    for (int32_t k = 0; k < kOutputs; ++k) p.outputs[k] = outputs[k];
    p.playPos = module->state.playPos;
    // A failure prints only the index, so this order is its key: 0 is startPos, 5 is the window's
    // posScale.
    const float state[6] = {module->state.startPos,   module->state.endPos,
                            module->state.playLength, module->state.lengthScale,
                            module->state.increment,  module->window.posScale};
    std::memcpy(p.state, state, sizeof state);
    const int32_t counts[4] = {module->state.idleCount, module->window.frameCount,
                               module->window.windowFirst, module->window.windowEnd};
    std::memcpy(p.counts, counts, sizeof counts);
    p.playing = module->state.playing;
    p.entry = module->currentProcess().entry;
    return p;
  }
};

TEST_F(SteadyPath, ABlockInOneCallMatchesTheSameBlockPlayedSampleBySample) {
  const auto alternate = [this](Input pin, float a, float b, size_t every) {
    auto& values = inputs[pin];
    // With every at 37, samples 0 to 36 get a, 37 to 73 get b, then a again. It must not be 0.
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / every) % 2 == 0 ? a : b;
  };
  const Case cases[] = {
      {"forward through the end of the file", false, 2000, 2100, nullptr, [] {}},
      {"forward onto the end of the range", false, 2000, 300, nullptr,
       [this] { set(END_ADJ, 100.0f / 1999.0f); }},
      {"backward from the end", false, 3000, 2500,
       [](PlaybackModule& m) { m.settings.direction = 1; },
       [this] {
         inputs[REWIND][0] = 1.0f;
         set(END_ADJ, 1.0f);
       }},
      {"trigger mode with gate pulses", false, 2000, 600,
       [](PlaybackModule& m) { m.settings.gateMode = 1; },
       [&] { alternate(GATE, 0.0f, 1.0f, 37); }},
      {"silence long enough to hand over to idle", false, 500, 900, nullptr, [] {}},
      {"a nan pitch", false, 2000, 200, nullptr, [this] { setFrom(PITCH, 50, kNan); }},
      {"nan and infinite inputs", true, 2000, 300, nullptr,
       [this] {
         setFrom(START_ADJ, 40, kNan);
         setFrom(FILE_POS, 120, kInf);
         // Overwrites the tail of the call before, so the order counts: inf from 120 to 199, -inf
         // from 200 on.
         setFrom(FILE_POS, 200, -kInf);
       }},
      {"repeat over a short range", true, 2000, 1500, nullptr, [this] { set(END_ADJ, 0.05f); }},
      {"repeat backward over the file's loop", true, 4000, 3000,
       [](PlaybackModule& m) {
         m.settings.direction = 1;
         m.settings.useFileLoop = 1;
       },
       [this] { set(PITCH, 0.63f); }},
      {"repeat over a loop that runs past a file shorter than its count", true, 2000, 2500,
       [](PlaybackModule& m) {
         m.settings.useFileLoop = 1;
         m.settings.loopStart = 1500.0f;
         m.settings.loopEnd = 2600.0f;
         // The file holds 2000 frames, so positions from 2000 to 2299 pass the count yet have no
         // data to read.
         m.window.frameCount = 2300;
       },
       [] {}},
      {"pitch steps at another host rate", false, 3000, 1500, nullptr,
       [this] {
         for (size_t i = 0; i < inputs[PITCH].size(); ++i) {
           // Integer division holds the pitch for 50 samples at a time: 0.40 for 0 to 49, 0.41 for
           // 50 to 99, up to 0.69 at the end.
           inputs[PITCH][i] = 0.4f + 0.01f * static_cast<float>(i / 50);
         }
       },
       48000.0f},
      {"repeat to the file pos target", true, 2000, 1200,
       [](PlaybackModule& m) { m.settings.rewindMode = 1; },
       [this] {
         set(END_ADJ, 0.3f);
         setFrom(FILE_POS, 7, 0.2f);
       }},
      {"repeat while end adj flips between 0 and -0", true, 2000, 200, nullptr,
       [&] { alternate(END_ADJ, 0.0f, -0.0f, 13); }},
      {"repeat while start adj flips between 0 and -0", true, 2000, 200, nullptr,
       [&] { alternate(START_ADJ, 0.0f, -0.0f, 13); }},
      {"steps of 1/32 frame onto the end of the range", false, 2000, 1500, nullptr,
       [this] {
         set(PITCH, 0.0f);
         set(END_ADJ, 40.0f / 1999.0f);
       }},
      {"backward at a step of about 1.41 onto the start of the range", false, 3000, 2000,
       [](PlaybackModule& m) { m.settings.direction = 1; },
       [this] {
         inputs[REWIND][0] = 1.0f;
         set(START_ADJ, 0.5f);
         set(PITCH, 0.55f);
       }},
      {"repeat forward at a step that does not divide the range", true, 2000, 1500, nullptr,
       [this] {
         set(END_ADJ, 0.1f);
         set(PITCH, 0.57f);
       }},
      {"repeat forward from frame 0 through where the dips begin and end", true, 8000, 8500,
       nullptr,
       [this] {
         set(START_ADJ, 0.4f);
         set(PITCH, 0.57f);
       }},
      {"repeat backward from past the range through where the dips begin and end", true, 8000, 8500,
       [](PlaybackModule& m) {
         m.settings.direction = 1;
         // The last of 8000 frames, above the range end that END_ADJ at 0.75 sets.
         m.state.playPos = 7999.0;
       },
       [this] {
         set(START_ADJ, 0.25f);
         set(END_ADJ, 0.75f);
         set(PITCH, 0.57f);
       }},
      {"a file pos target of -0 with the position held", true, 2000, 100,
       [](PlaybackModule& m) {
         m.settings.rewindMode = 1;
         m.settings.direction = 1;
       },
       [&] {
         alternate(FILE_POS, 0.0f, -0.0f, 1);
         // Leaves 0 at sample 0 alone and -0 from sample 1 on: one change that == cannot see,
         // followed by a steady run.
         setFrom(FILE_POS, 2, -0.0f);
       },
       kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played whole = play(c, true);
    const Played single = play(c, false);
    for (int32_t k = 0; k < kOutputs; ++k) {
      for (size_t i = 0; i < whole.outputs[k].size(); ++i) {
        // Ends the whole test at the first differing sample; the checks below carry on, so one run
        // lists every state that differs.
        ASSERT_TRUE(sameBits(whole.outputs[k][i], single.outputs[k][i]))
            << "output " << k << " at sample " << i << ": " << whole.outputs[k][i] << " where "
            << single.outputs[k][i] << " sample by sample";
      }
    }
    EXPECT_TRUE(sameBits(whole.playPos, single.playPos)) << whole.playPos << " " << single.playPos;
    for (int32_t k = 0; k < 6; ++k) {
      EXPECT_TRUE(sameBits(whole.state[k], single.state[k]))
          << "state " << k << ": " << whole.state[k] << " " << single.state[k];
    }
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(whole.counts[k], single.counts[k]) << k;
    EXPECT_EQ(whole.playing, single.playing);
    EXPECT_EQ(whole.entry, single.entry);
  }
}

}  // namespace
