/*
 * Drives a playback module through the entry points in its record, as a host would, so tests can
 * play a file into plain vectors and compare the samples. A test opens an instance, loads a file,
 * picks the loop with stream, connects buffers and then runs blocks. The module reads and writes
 * the fixture's own vectors, so tests change inputs between runs without connecting again.
 */
#include "loop_fixture.h"

#include <memory>

#include "fp_control.h"
#include "wave_file.h"

void expectFrameAt(const std::vector<float>* outputs, int32_t sample, float left, float right) {
  const auto s = static_cast<size_t>(sample);
  EXPECT_NEAR(outputs[0][s], left, kSampleTolerance) << "left at sample " << sample;
  EXPECT_NEAR(outputs[1][s], right, kSampleTolerance) << "right at sample " << sample;
}

void LoopFixture::TearDown() {
  // A test that never called open leaves module null and has nothing to close.
  if (module != nullptr) dispatch(MOD_CLOSE);
  module = nullptr;
}

void LoopFixture::open(float sampleRate, int32_t blockSize) {
  module = new PlaybackModule(&RecordingHost::callback, host.handle());
  dispatch(MOD_SET_SAMPLE_RATE, 0, sampleRate);
  dispatch(MOD_SET_BLOCK_SIZE, blockSize);
  dispatch(MOD_OPEN);
}

void LoopFixture::dispatch(int32_t opcode, int32_t value, float floatArg) {
  module->record()->dispatcherEntry(module->record(), opcode, 0, value, nullptr, floatArg);
}

void LoopFixture::connect(int32_t length) {
  // Values go by the same index as the in table below: the gate is open, the range spans the whole
  // file, and pitch 0.5 plays at the recorded speed.
  const float defaults[kInputs] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f};
  for (int32_t i = 0; i < kInputs; ++i) inputs[i].assign(static_cast<size_t>(length), defaults[i]);
  for (auto& output : outputs) output.assign(static_cast<size_t>(length), kUnwritten);
  playback::BlockBuffers& b = module->buffers;
  const float** const in[kInputs] = {&b.gate,     &b.rewind, &b.filePos,
                                     &b.startAdj, &b.endAdj, &b.pitch};
  float** const out[kOutputs] = {&b.left, &b.right, &b.posOut, &b.lengthOut};
  // The module gets bare pointers into the vectors, so anything that reallocates them needs
  // another connect.
  for (int32_t i = 0; i < kInputs; ++i) *in[i] = inputs[i].data();
  for (int32_t i = 0; i < kOutputs; ++i) *out[i] = outputs[i].data();
}

std::string LoopFixture::writeWav(const TestWav& wav, const std::string& name) const {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string safeName = std::string(test->test_suite_name()) + "_" + test->name() + "_" + name;
  for (char& c : safeName) {
    // Parameterised tests have slashes in their names, which the path would take for folders:
    // Suite/0 becomes Suite_0.
    if (c == '/') c = '_';
  }
  return wav.writeTo(testFolder() + "/" + safeName + ".wav");
}

void LoopFixture::load(const TestWav& wav, const std::string& name) {
  // The path must be in place before the pin event that triggers the load.
  host.resolvedPath = writeWav(wav, name);
  pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
  frames = referenceFramesOf(host.resolvedPath);
}

platform::MemoryFile* LoopFixture::readFromMemory(std::vector<uint8_t> bytes) {
  auto file = std::make_unique<platform::MemoryFile>(std::move(bytes));
  // Taken before ownership moves on; the pointer is good only while the window keeps this reader.
  platform::MemoryFile* memory = file.get();
  auto reader = std::make_unique<WaveFile>();
  EXPECT_EQ(reader->open(std::move(file)), WAVE_OK);
  // The window's frame count is not updated here, so the bytes must hold as many frames as the
  // loaded file.
  EXPECT_EQ(reader->countFrames(), module->window.frameCount);
  module->window.waveFile = std::move(reader);
  return memory;
}

void LoopFixture::pinStatus(int32_t pin, int32_t status) {
  ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
  module->record()->eventEntry(module->record()->self, &event);
}

void LoopFixture::setList(int32_t pin, int16_t value) {
  PinInfo info{};
  ASSERT_TRUE(module->getPinProperties(pin, &info));
  *static_cast<int16_t*>(info.variableAddress) = value;
  pinStatus(pin, STREAM_ONE_OFF);
}

void LoopFixture::run(int32_t start, int32_t count) {
  module->record()->processEntry(module->record()->self, start, count);
}

void LoopFixture::setFrom(Input pin, int32_t sample, float value) {
  for (size_t i = static_cast<size_t>(sample); i < inputs[pin].size(); ++i) inputs[pin][i] = value;
}

void LoopFixture::stream(bool repeatOn) {
  // Set ahead of the gate event, on which the module chooses its loop.
  module->settings.repeat = repeatOn ? 1 : 0;
  pinStatus(PIN_GATE, STREAM_RUN);
}

std::pair<float, float> LoopFixture::fetch(double position, float increment) {
  module->state.increment = increment;
  float left = kUnwritten;
  float right = kUnwritten;
  // The loops calculate with truncation, so a direct fetch needs the same rounding to match them.
  const platform::TruncatingScope truncating;
  module->fetchFrame(position, left, right);
  return {left, right};
}
