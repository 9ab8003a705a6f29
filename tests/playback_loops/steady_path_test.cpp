// A block played in one call plays its runs of repeated inputs on the loops' short
// path; played one sample per call, every sample takes every step. Both must give the same
// outputs and leave the same state, to the bit, whatever the inputs and settings.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "module_fixture.h"
#include "play_state_bits.h"
#include "test_wav.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case runs twice, on a newly opened module each time, so its callbacks must set up the same
// start on both calls and keep nothing between them.
struct Case {
  const char* name;
  bool repeatOn;
  int32_t frames;  // of the ramp file
  int32_t length;  // of the block
  // May be null. The module comes in as an argument because each play opens a new one.
  std::function<void(PlaybackModule&)> settings;
  // Must not be null: play calls it untested, after the buffers are connected, so that it can use
  // their sizes.
  std::function<void()> inputs;
  float hostRate = 44100.0f;
};

// Everything a block leaves behind that the host or a later block can see: every audio
// output the module describes, in the order of its pins, and the whole play state.
struct Played {
  std::vector<std::vector<float>> outputs;
  PlayState state;
  float posScale;
  // The window's frameCount, windowFirst and windowEnd, in that order.
  int32_t counts[3];
  ProcessEntry entry;
};

// The samples of each audio output pin, read through the address the pin's row binds.
std::vector<std::vector<float>> outputsOf(PlaybackModule& module, int32_t length) {
  std::vector<std::vector<float>> outputs;
  for (int32_t pin = 0; pin < PLAYBACK_PIN_COUNT; ++pin) {
    PinInfo info{};
    EXPECT_TRUE(module.getPinProperties(pin, &info));
    if (info.direction != PIN_OUTPUT || info.datatype != DT_AUDIO) continue;
    // The pin's row holds the address of the module's buffer pointer, not of the samples, so one
    // dereference gives the buffer. That makes this valid only once the buffers are connected.
    const float* buffer = *static_cast<float* const*>(info.variableAddress);
    // An ASSERT cannot be used in a function that returns a value, so a null buffer is recorded as
    // a failure and then left out.
    EXPECT_NE(buffer, nullptr) << "output pin " << pin;
    if (buffer != nullptr) outputs.emplace_back(buffer, buffer + length);
  }
  return outputs;
}

class SteadyPath : public ModuleFixture {
 protected:
  Played play(const Case& c, bool oneCall) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open(c.hostRate);
    // The file's loop spans the second quarter of the ramp: 500 to 1000 for 2000 frames.
    load(loopedRamp(c.frames, c.frames / 4, c.frames / 2),
         std::string(c.name) + (oneCall ? "1" : "n"));
    stream(c.repeatOn);
    // This comes after the load, so that a case can replace the loop points the file brought, and
    // before the Direction status, so that a changed direction is in place when that is sent.
    if (c.settings) c.settings(*module);
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);  // the step's sign follows Direction
    connect(c.length);
    c.inputs();
    // The process function is called directly, not through the module's current entry. When a
    // block hands over to idle, the remaining single-sample calls still run the same function as
    // the whole block, and the handover shows only in the entry compared at the end.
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
      for (int32_t i = 0; i < c.length; ++i) block(i, 1);
    }
    // The samples and the state are copied out here, because the next play closes this module and
    // reuses the fixture's buffers.
    return {outputsOf(*module, c.length),
            module->state,
            module->window.posScale,
            {module->window.frameCount, module->window.windowFirst, module->window.windowEnd},
            module->currentProcess().entry};
  }
};

TEST_F(SteadyPath, ABlockInOneCallMatchesTheSameBlockPlayedSampleBySample) {
  // With every = 37, samples 0 to 36 get a, 37 to 73 get b, and so on.
  const auto alternate = [this](Input pin, float a, float b, size_t every) {
    auto& values = inputs[pin];
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / every) % 2 == 0 ? a : b;
  };
  const Case cases[] = {
      {"forward through the end of the file", false, 2000, 2100, nullptr, [] {}},
      {"forward onto the end of the range", false, 2000, 300, nullptr,
       [this] { set(END_ADJ, 100.0f / 1999.0f); }},
      {"backward from the end", false, 3000, 2500,
       [](PlaybackModule& m) { m.settings.direction = 1; },
       [this] {
         // With Direction reversed, a rewind goes to the range end, here frame 2999.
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
         // A NaN differs even from itself, so from sample 40 on the scan finds no steady run, and
         // the infinities that follow are met outside one.
         setFrom(START_ADJ, 40, kNan);
         setFrom(FILE_POS, 120, kInf);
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
         // At one frame per sample from frame 0, sample 2000 is the first past the file's own
         // frames and sample 2300 the first past the frame count, both before the loop end.
         m.settings.useFileLoop = 1;
         m.settings.loopStart = 1500.0f;
         m.settings.loopEnd = 2600.0f;
         m.window.frameCount = 2300;
       },
       [] {}},
      {"pitch steps at another host rate", false, 3000, 1500, nullptr,
       [this] {
         // The integer division holds the pitch for 50 samples at a time, from 0.4 up to 0.69, so
         // each run ends at a pitch change.
         for (size_t i = 0; i < inputs[PITCH].size(); ++i) {
           inputs[PITCH][i] = 0.4f + 0.01f * static_cast<float>(i / 50);
         }
       },
       48000.0f},
      {"repeat to the file pos target", true, 2000, 1200,
       [](PlaybackModule& m) { m.settings.rewindMode = 1; },
       [this] {
         set(END_ADJ, 0.3f);
         // The target is 0.2 * 1999 = 399.8, between two frames and below the range end at 599.7.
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
         // From frame 2999 down to 1499.5 takes about 1060 samples at this step, so the range
         // start falls well inside the block.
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
         // The position is set directly to lie about 2000 frames above the range end, 0.75 * 7999
         // = 5999.25.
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
         // Sample 0 is 0 and every later one -0. The two compare equal as floats, so only a
         // comparison of bits sees the change. The infinite host rate makes the rate ratio 0,
         // which keeps the position from moving off the target.
         alternate(FILE_POS, 0.0f, -0.0f, 1);
         setFrom(FILE_POS, 2, -0.0f);
       },
       kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played whole = play(c, true);
    const Played single = play(c, false);
    // Stops here on a mismatch, since the loop below indexes both lists by the same k.
    ASSERT_EQ(whole.outputs.size(), single.outputs.size());
    for (size_t k = 0; k < whole.outputs.size(); ++k) {
      for (size_t i = 0; i < whole.outputs[k].size(); ++i) {
        // Plain equality would fail on matching NaNs and pass 0 against -0. The first difference
        // ends the test, as later samples would mostly repeat it.
        ASSERT_TRUE(sameBits(whole.outputs[k][i], single.outputs[k][i]))
            << "output " << k << " at sample " << i << ": " << whole.outputs[k][i] << " where "
            << single.outputs[k][i] << " sample by sample";
      }
    }
    // A failure gives the field's index in PlayState's order: 5, for example, is playPos.
    EXPECT_EQ(firstDifference(whole.state, single.state), -1)
        << "the state " << whole.state << "where sample by sample " << single.state;
    EXPECT_TRUE(sameBits(whole.posScale, single.posScale));
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(whole.counts[k], single.counts[k]) << k;
    EXPECT_EQ(whole.entry, single.entry);
  }
}

}  // namespace
