/*
 * Drives a module instance through the entries of its record, and reaches into its members where a
 * test needs a single fetch or another reader. An instance must be opened before anything is
 * connected, loaded or run. Connecting sizes the test's arrays and points the module's audio pins
 * at them, so a run reads and writes those arrays directly. Loading and streaming change state
 * first and then announce it with a pin status event.
 */
#include "module_fixture.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "fp_control.h"
#include "pin_values.h"
#include "wave_file.h"

namespace {

// The module's pin behind each of the fixture's buffers, by the pin enum; their rows in the
// module's pin table give the buffers' addresses and the inputs' defaults.
constexpr PlaybackPin kInputPins[] = {PIN_GATE,      PIN_REWIND,  PIN_FILE_POS_IN,
                                      PIN_START_ADJ, PIN_END_ADJ, PIN_PITCH};
constexpr PlaybackPin kOutputPins[] = {PIN_OUTPUT_L, PIN_OUTPUT_R, PIN_FILE_POS_OUT,
                                       PIN_PLAY_LENGTH};

PinInfo describedPin(PlaybackModule& module, int32_t pin) {
  PinInfo info{};
  EXPECT_TRUE(module.getPinProperties(pin, &info)) << "pin " << pin;
  EXPECT_EQ(info.datatype, DT_AUDIO) << "pin " << pin;
  return info;
}

// Points the pin's variable at the buffer, as a host hands out an audio pin's buffer.
void bindBuffer(const PinInfo& info, float* buffer) {
  // The variable is itself a pointer, so the buffer's address is copied into it, not the samples.
  // The binding lasts only while the vector keeps its storage.
  std::memcpy(info.variableAddress, &buffer, sizeof buffer);
}

int32_t audioPinCount(PlaybackModule& module) {
  int32_t count = 0;
  for (int32_t pin = 0; pin < PLAYBACK_PIN_COUNT; ++pin) {
    PinInfo info{};
    if (module.getPinProperties(pin, &info) && info.datatype == DT_AUDIO) ++count;
  }
  return count;
}

}  // namespace

void expectFrameAt(const std::vector<float>* outputs, int32_t sample, float left, float right) {
  const auto s = static_cast<size_t>(sample);
  EXPECT_NEAR(outputs[0][s], left, kSampleTolerance) << "left at sample " << sample;
  EXPECT_NEAR(outputs[1][s], right, kSampleTolerance) << "right at sample " << sample;
}

PlaybackModule* ModuleFixture::make(RecordingHost& owner) {
  return new PlaybackModule(&RecordingHost::callback, owner.handle());
}

intptr_t ModuleFixture::send(PlaybackModule* m, int32_t opcode, int32_t value, float floatArg) {
  return m->record()->dispatcherEntry(m->record(), opcode, 0, value, nullptr, floatArg);
}

// Clearing the caller's pointer keeps TearDown from closing the same instance twice.
void ModuleFixture::close(PlaybackModule*& m) {
  send(m, MOD_CLOSE);
  m = nullptr;
}

// Overwrites the pointer without closing an earlier instance, so a test that opens again closes
// the first itself.
void ModuleFixture::open(float sampleRate, int32_t blockSize) {
  module = make(host);
  dispatch(MOD_SET_SAMPLE_RATE, 0, sampleRate);
  dispatch(MOD_SET_BLOCK_SIZE, blockSize);
  dispatch(MOD_OPEN);
}

void ModuleFixture::connect(int32_t length) {
  // Only the counts are checked, 5 + 1 inputs and 3 + 1 outputs; the order of the pin tables must
  // follow the Input and Output enums by hand.
  static_assert(std::size(kInputPins) == kInputs && std::size(kOutputPins) == kOutputs);
  const auto size = static_cast<size_t>(length);
  for (int32_t i = 0; i < kInputs; ++i) {
    const PinInfo info = describedPin(*module, kInputPins[i]);
    inputs[i].assign(size, info.defaultText ? signalFromVolts(info.defaultText) : 0.0f);
    bindBuffer(info, inputs[i].data());
  }
  // Assigning the same size again keeps the storage, so the address bound in the loop above stays
  // good; set relies on this too.
  inputs[GATE].assign(size, 1.0f);
  for (int32_t i = 0; i < kOutputs; ++i) {
    outputs[i].assign(size, kUnwritten);
    bindBuffer(describedPin(*module, kOutputPins[i]), outputs[i].data());
  }
  EXPECT_EQ(audioPinCount(*module), kInputs + kOutputs) << "an audio pin without a buffer here";
}

std::string ModuleFixture::writeWav(const TestWav& wav, const std::string& name) const {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string safeName = std::string(test->test_suite_name()) + "_" + test->name() + "_" + name;
  for (char& c : safeName) {
    // Parameterized tests have slashes in their names, which would otherwise read as folders.
    if (c == '/') c = '_';
  }
  return wav.writeTo(testFolder() + "/" + safeName + ".wav");
}

void ModuleFixture::load(const std::string& path) {
  host.resolvedPath = path;
  pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
}

void ModuleFixture::load(const TestWav& wav, const std::string& name) {
  load(writeWav(wav, name));
  frames = referenceFramesOf(host.resolvedPath);
}

// The reader takes ownership of the file, so the returned pointer is good only while that reader
// lives. Call it before a failed read lowers the frame count, or the comparison with the new
// reader's count fails. Frames already in the window stay there.
platform::MemoryFile* ModuleFixture::readFromMemory(std::vector<uint8_t> bytes) {
  auto file = std::make_unique<platform::MemoryFile>(std::move(bytes));
  platform::MemoryFile* memory = file.get();
  auto reader = std::make_unique<WaveFile>();
  EXPECT_EQ(reader->open(std::move(file)), WAVE_OK);
  EXPECT_EQ(reader->countFrames(), module->window.frameCount);
  module->window.waveFile = std::move(reader);
  return memory;
}

void ModuleFixture::pinStatus(int32_t pin, int32_t status) {
  ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
  module->record()->eventEntry(module->record()->self, &event);
}

void ModuleFixture::setList(int32_t pin, int16_t value) {
  PinInfo info{};
  ASSERT_TRUE(module->getPinProperties(pin, &info));
  *static_cast<int16_t*>(info.variableAddress) = value;
  pinStatus(pin, STREAM_ONE_OFF);
}

void ModuleFixture::run(int32_t start, int32_t count) {
  module->record()->processEntry(module->record()->self, start, count);
}

void ModuleFixture::setFrom(Input pin, int32_t sample, float value) {
  // A sample at or past the end changes nothing; from sample 1 of 2, only the second value
  // changes.
  for (size_t i = static_cast<size_t>(sample); i < inputs[pin].size(); ++i) inputs[pin][i] = value;
}

void ModuleFixture::stream(bool repeatOn) {
  module->settings.repeat = repeatOn ? 1 : 0;
  pinStatus(PIN_GATE, STREAM_RUN);
}

// The increment stays set in the module afterwards. Both results start at 99, so an output the
// fetch leaves unwritten shows.
std::pair<float, float> ModuleFixture::fetch(double position, float increment) {
  module->state.increment = increment;
  float left = kUnwritten;
  float right = kUnwritten;
  const platform::TruncatingScope truncating;
  module->fetchFrame(position, left, right);
  return {left, right};
}
