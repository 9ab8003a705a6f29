/*
 * Puts one file through the module and keeps a script of the same controls for the reference
 * player. play() comes first, since it makes the host_ that the other members use. After it,
 * feed() hands signals to the host alone, while choose() also notes its choice in script_, which
 * matchesReferencePlayer() replays against the host. Nothing here renders, so a test does that
 * through host_ before it compares.
 */
#include "played_file.h"

#include <algorithm>

TimelinePoint stepAt(int64_t sample, double volts) {
  return {TimelinePoint::Step, static_cast<double>(sample) / kHostRate, 0.0, volts};
}

TimelinePoint rampTo(int64_t sample, double volts) {
  return {TimelinePoint::Ramp, static_cast<double>(sample) / kHostRate, 0.0, volts};
}

void PlayedFile::play(const TestWav& wav, const std::string& fileName) {
  wav.writeTo(testPath(fileName));
  frames_ = oracleFramesOf(wav);
  const auto frameCount = static_cast<int32_t>(frames_.left.size());
  lastFrame_ = static_cast<float>(frameCount - 1);
  // The last frame maps to 1: with 101 frames, position 50 gives 0.5. The file needs two frames or
  // more, or this divides by zero.
  posScale_ = static_cast<float>(1.0 / (frameCount - 1));

  std::string error;
  auto library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
  ASSERT_NE(library, nullptr) << error;
  HostSettings settings;
  settings.keepHistory = true;
  settings.sampleRate = kHostRate;
  settings.blockSize = kBlockSize;
  settings.baseFolder = testFolder();
  host_ = HostInstance::create(library, settings, error);
  ASSERT_NE(host_, nullptr) << error;
  ASSERT_TRUE(host_->setControl(pin("Wave File in", PIN_INPUT), fileName, 0));
  reference_ = referenceFileOf(wav);
  script_.files = {{&reference_, 0}};
}

void PlayedFile::feed(const char* input, const std::vector<TimelinePoint>& points) {
  InputTimeline timeline;
  for (const TimelinePoint& point : points) ASSERT_TRUE(timeline.append(point)) << input;
  ASSERT_TRUE(host_->setInputTimeline(pin(input, PIN_INPUT), timeline)) << input;
}

void PlayedFile::choose(const char* list, const char* item) {
  const int32_t listPin = pin(list, PIN_INPUT);
  ASSERT_TRUE(host_->setControl(listPin, item, 0)) << list;
  // The item's place in the pin's comma-separated list, as the module receives it.
  const std::string items = "," + host_->pins().at(listPin).description.extra + ",";
  // Commas on both sides make the item match whole, so On is not found inside Once.
  const size_t at = items.find("," + std::string(item) + ",");
  ASSERT_NE(at, std::string::npos) << item;
  // Counts commas up to the match, less one: in ",Off,On," the item On has two, so its index is 1.
  const auto index =
      static_cast<int32_t>(std::count(items.begin(), items.begin() + at + 1, ',')) - 1;
  script_.lists.push_back({listPin, index, 0});
}

testing::AssertionResult PlayedFile::matchesReferencePlayer() const {
  return matchesReference(*host_, script_, kHostRate, kBlockSize);
}

const std::vector<float>& PlayedFile::output(const char* name) const {
  return host_->output(pin(name, PIN_OUTPUT));
}

float PlayedFile::inputAt(const char* name, int64_t sample) const {
  return host_->pins().at(pin(name, PIN_INPUT)).signal.at(sample);
}

int32_t PlayedFile::pin(const char* name, int32_t direction) const {
  const int32_t found = host_->findPin(name, direction);
  EXPECT_GE(found, 0) << "no pin named " << name;
  return found;
}
