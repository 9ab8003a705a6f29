// An opened PlaybackModule driven in process through its record by a recording host, as a
// host drives it: the ten audio buffers bound through the addresses the module's pin table
// hands out and pointed at the test's own arrays, the inputs resting at the defaults that
// table gives, a file loaded through its file pin and its frames decoded for the expected
// values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "file_access_memory.h"
#include "playback_module.h"
#include "recording_host.h"
#include "reference_frames.h"
#include "test_wav.h"

class ModuleFixture : public ::testing::Test {
 protected:
  // The audio pins by the names the tests give them; module_fixture.cpp maps each to its pin.
  enum Input { GATE, REWIND, FILE_POS, START_ADJ, END_ADJ, PITCH };
  enum Output { LEFT, RIGHT, POS_OUT, LENGTH_OUT };
  static constexpr int32_t kInputs = PITCH + 1;
  static constexpr int32_t kOutputs = LENGTH_OUT + 1;
  // What the output buffers hold before a block, so an unwritten slot shows.
  static constexpr float kUnwritten = 99.0f;

  RecordingHost host;
  PlaybackModule* module = nullptr;
  std::vector<float> inputs[kInputs];
  std::vector<float> outputs[kOutputs];
  ReferenceFrames frames;

  void SetUp() override { host.answers[HOST_GET_PIN_COUNT] = PLAYBACK_PIN_COUNT; }
  void TearDown() override {
    if (module != nullptr) close(module);
  }

  // An instance of `owner`'s, not yet opened.
  static PlaybackModule* make(RecordingHost& owner);
  static intptr_t send(PlaybackModule* m, int32_t opcode, int32_t value = 0, float floatArg = 0);
  static void close(PlaybackModule*& m);
  // Makes the fixture's instance and opens it at the given host rate and block size.
  void open(float sampleRate = 44100.0f, int32_t blockSize = 64);
  intptr_t dispatch(int32_t opcode, int32_t value = 0, float floatArg = 0.0f) {
    return send(module, opcode, value, floatArg);
  }

  // Sizes every buffer to `length` samples: inputs at their pins' defaults, the gate on.
  void connect(int32_t length);
  // Loads the file through the file pin, as the host reports a new name.
  void load(const std::string& path);
  // Writes the file, loads it and decodes its frames.
  void load(const TestWav& wav, const std::string& name = "file");
  std::string writeWav(const TestWav& wav, const std::string& name) const;
  // Swaps the loaded file's reader for one over the same bytes in memory, through which a
  // test fails reads or changes the file while it plays.
  platform::MemoryFile* readFromMemory(const TestWav& wav) { return readFromMemory(wav.bytes()); }
  platform::MemoryFile* readFromMemory(std::vector<uint8_t> bytes);
  void pinStatus(int32_t pin, int32_t status);
  // A list pin set as a host sets it: through the address its description hands out, with
  // a one-off status event on the pin.
  void setList(int32_t pin, int16_t value);
  // Makes an input stream, which installs the play loop of the given Repeat setting.
  void stream(bool repeatOn);

  // Samples [start, start + count) of every buffer, through the current process entry.
  void run(int32_t start, int32_t count);
  void runAll() { run(0, static_cast<int32_t>(outputs[LEFT].size())); }
  void set(Input pin, float value) { inputs[pin].assign(inputs[pin].size(), value); }
  void setFrom(Input pin, int32_t sample, float value);
  // One fetch at `position` with the play step's sign given, under the loops' rounding.
  std::pair<float, float> fetch(double position, float increment);
  // Host calls of one opcode since the last clearCalls().
  std::vector<RecordedCall> callsOf(int32_t opcode) const { return host.callsOf(opcode); }
  void clearCalls() {
    host.calls.clear();
    host.fpStates.clear();
  }
};

// Both outputs of sample `sample` hold the given frame values, within a few float ulps.
void expectFrameAt(const std::vector<float>* outputs, int32_t sample, float left, float right);
