/*
 * Plays a file through a module instance and lets tests reach its pins by name. play comes first,
 * since it creates the instance the other methods use; feed and choose then set the inputs, and
 * output is read after the test has rendered through host_.
 */
#include "played_file.h"

TimelinePoint stepAt(int64_t sample, double volts) {
  return {TimelinePoint::Step, static_cast<double>(sample) / kHostRate, 0.0, volts};
}

TimelinePoint rampTo(int64_t sample, double volts) {
  return {TimelinePoint::Ramp, static_cast<double>(sample) / kHostRate, 0.0, volts};
}

void PlayedFile::play(const TestWav& wav, const std::string& fileName) {
  wav.writeTo(testPath(fileName));
  frames_ = decode16(wav);
  const auto frameCount = static_cast<int32_t>(frames_.left.size());
  lastFrame_ = static_cast<float>(frameCount - 1);
  // Maps the first frame to 0 and the last to 1, so the file needs at least two frames.
  posScale_ = static_cast<float>(1.0 / (frameCount - 1));

  std::string error;
  auto library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
  ASSERT_NE(library, nullptr) << error;
  HostSettings settings;
  // Without the history, output would come back empty after a render.
  settings.keepHistory = true;
  settings.sampleRate = kHostRate;
  settings.blockSize = kBlockSize;
  settings.baseFolder = testFolder();
  host_ = HostInstance::create(library, settings, error);
  ASSERT_NE(host_, nullptr) << error;
  ASSERT_TRUE(host_->setControl(pin("Wave File in", PIN_INPUT), fileName, 0));
}

void PlayedFile::feed(const char* input, const std::vector<TimelinePoint>& points) {
  InputTimeline timeline;
  for (const TimelinePoint& point : points) ASSERT_TRUE(timeline.append(point)) << input;
  ASSERT_TRUE(host_->setInputTimeline(pin(input, PIN_INPUT), timeline)) << input;
}

void PlayedFile::choose(const char* list, const char* item) {
  ASSERT_TRUE(host_->setControl(pin(list, PIN_INPUT), item, 0)) << list;
}

const std::vector<float>& PlayedFile::output(const char* name) const {
  return host_->output(pin(name, PIN_OUTPUT));
}

float PlayedFile::inputAt(const char* name, int64_t sample) const {
  return host_->pins().at(pin(name, PIN_INPUT)).signal.at(sample);
}

int32_t PlayedFile::pin(const char* name, int32_t direction) const {
  const int32_t found = host_->findPin(name, direction);
  // An ASSERT cannot be used in a function that returns a value, so a missing pin is recorded here
  // and its negative index still goes to the caller.
  EXPECT_GE(found, 0) << "no pin named " << name;
  return found;
}
