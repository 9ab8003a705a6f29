// A host may write any 16-bit value into a list pin's variable. Direction and Rewind Mode
// act only on their second choice, 1; Use File Loop and Gate Mode on any value but 0.
#include <cmath>
#include <string>
#include <vector>

#include "module_fixture.h"
#include "test_wav.h"

namespace {

float seamGain(float distance) { return distance < 1000.0f ? 0.75f + 0.00025f * distance : 1.0f; }

struct Case {
  const char* name;
  int16_t direction;
  int16_t repeat;
  int16_t useFileLoop;
  int16_t rewindMode;
  int16_t gateMode;
  std::vector<float> gate;  // the last value held
  // The frame each sample sounds from sample 0 on, at the seam gain under Repeat.
  std::vector<int32_t> frames;
};

class ListValues : public ModuleFixture {};

// lastFrame 4096, Start Adj 0.25 and End Adj 0.2524...: the range 1024 to 1034; the file's
// loop 1028 to 1030. Rewind on sample 0.
TEST_F(ListValues, ValuesBeyondTheChoicesActAsTheirRulesSay) {
  const Case cases[] = {
      {"a direction of 2 plays forward and never wraps",
       2,
       1,
       0,
       0,
       0,
       {1},
       {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036}},
      {"a direction of -1 plays forward without repeat",
       -1,
       0,
       0,
       0,
       0,
       {1},
       {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, -1, -1}},
      {"a use file loop of 2 repeats the file's loop",
       0,
       1,
       2,
       0,
       0,
       {1},
       {1024, 1025, 1026, 1027, 1028, 1029, 1028, 1029, 1028}},
      {"a rewind mode of 2 rewinds to the range, not to File Pos",
       0,
       0,
       0,
       2,
       0,
       {1},
       {1024, 1025, 1026}},
      {"a gate mode of 2 triggers", 0, 0, 0, 0, 2, {1, 0}, {1024, 1025, 1026, 1027}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (module != nullptr) dispatch(MOD_CLOSE);
    open();
    load(loopedRamp(4097, 1028, 1030), c.name);
    setList(PIN_DIRECTION, c.direction);
    setList(PIN_REPEAT, c.repeat);
    setList(PIN_USE_FILE_LOOP, c.useFileLoop);
    setList(PIN_REWIND_MODE, c.rewindMode);
    setList(PIN_GATE_MODE, c.gateMode);
    pinStatus(PIN_GATE, STREAM_RUN);
    const auto length = static_cast<int32_t>(c.frames.size());
    connect(length);
    set(START_ADJ, 1024.0f / 4096.0f);
    set(END_ADJ, 1034.0f / 4096.0f);
    inputs[REWIND][0] = 1.0f;
    for (size_t i = 0; i < c.gate.size(); ++i) inputs[GATE][i] = c.gate[i];
    setFrom(GATE, static_cast<int32_t>(c.gate.size()), c.gate.back());
    runAll();
    for (int32_t i = 0; i < length; ++i) {
      SCOPED_TRACE(i);
      const int32_t frame = c.frames[static_cast<size_t>(i)];
      if (frame < 0) {
        expectFrameAt(outputs, i, 0.0f, 0.0f);
        continue;
      }
      // Under Repeat every frame here lies within the dip of the repeat end.
      const float end = c.useFileLoop != 0 ? 1030.0f : 1034.0f;
      const float gain =
          c.repeat != 0 ? seamGain(std::fabs(end - static_cast<float>(frame))) : 1.0f;
      const auto k = static_cast<size_t>(frame);
      expectFrameAt(outputs, i, frames.left[k] * gain, frames.right[k] * gain);
    }
  }
}

}  // namespace
