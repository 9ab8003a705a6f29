// Scripted play through the module library, every output sample held against the reference
// player to the bit: the gate and rewind modes, File Pos moves, ranges of every shape, pitch
// in and out of the table, both directions, repeat over the range and over the file's loop,
// idle and sleep, the file formats and hosts at odd rates and block sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fp_control.h"
#include "host_instance.h"
#include "reference_replay.h"
#include "scenario_library.h"
#include "test_wav.h"

namespace {

// Full-scale noise from a fixed seed, the extremes of the format among it, so that the
// interpolation meets every size of difference between neighbours.
TestWav noiseWav(int32_t frames, int32_t channels = 2, int32_t bits = 16, int32_t rate = 44100) {
  TestWav wav;
  wav.channels = channels;
  wav.bits = bits;
  wav.sampleRate = rate;
  const int32_t top = bits == 24 ? 0x7FFFFF : 0x7FFF;
  // The seed takes in the frames, channels and bits but not the rate, so 3000 stereo frames of 16
  // bits hold the same samples at 22050 Hz as at 44100, and a failing case meets the same noise
  // when run again.
  uint32_t state = 12345u + static_cast<uint32_t>(frames * channels * bits);
  for (int32_t k = 0; k < frames * channels; ++k) {
    state = state * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so the cast cannot turn negative and the remainder stays between 0
    // and `top`, which is 0 to 32767 at 16 bits.
    int32_t value = static_cast<int32_t>(state >> 8) % (top + 1);
    if (state & 1u) value = -value;
    if (k % 97 == 5) value = top;
    // The negation above goes no lower than -top, so the lowest value of the format, -32768 at 16
    // bits, comes from here alone. Where both conditions hold for one k, this line wins over the
    // one before.
    if (k % 89 == 7) value = -top - 1;
    wav.samples.push_back(value);
  }
  return wav;
}

// Works on a copy, so the file passed in stays without a loop. The bounds go in unchecked, which
// lets a case ask for a loop end of 2600 in a file of 2000 frames, or a start of 1500 above an end
// of 700.
TestWav looped(TestWav wav, int32_t loopStart, int32_t loopEnd) {
  wav.hasLoop = true;
  wav.loopStart = loopStart;
  wav.loopEnd = loopEnd;
  return wav;
}

struct Signal {
  const char* input;
  std::vector<float> samples;  // from sample 0; the last one is held
};
// A list may appear more than once in a case, to turn it on the way: Direction goes to 1 at sample
// 500, to 0 at 1400 and back to 1 at 1401.
struct List {
  const char* list;
  int32_t item;
  int64_t atSample = 0;
};
// The defaults give a whole file set at sample 0. With `missing`, play() never writes the wav, and
// the script gets a null file in its place.
struct File {
  TestWav wav;
  int64_t atSample = 0;
  bool missing = false;  // a name that opens nothing
  // Where set, the file ends after this many frames of its data chunk, which the module
  // then counts as the frames of the file.
  int32_t held = -1;
};

// `value` from each sample given on, `before` until the first.
std::vector<float> steps(std::vector<std::pair<size_t, float>> changes, float before = 0.0f) {
  // Ends at the last change, whose value the host then holds: {{0, 0}, {10, 1}} makes 11 samples,
  // ten of 0 and one of 1. There must be at least one change.
  std::vector<float> samples(changes.back().first + 1, before);
  // Each change fills the rest of the signal and the next one overwrites its tail, so the changes
  // must come in ascending order. An index above the last one would also start the fill beyond the
  // end.
  for (const auto& [at, value] : changes) std::fill(samples.begin() + at, samples.end(), value);
  return samples;
}
// `count` samples from `from` to `to`, then `to` held.
std::vector<float> ramp(float from, float to, size_t count) {
  std::vector<float> samples(count);
  for (size_t n = 0; n < count; ++n) {
    // Dividing by count - 1 puts `from` on the first sample and `to`, within rounding, on the
    // last. A count of 1 would make this 0 / 0, so a ramp needs two samples or more.
    samples[n] = from + (to - from) * static_cast<float>(n) / static_cast<float>(count - 1);
  }
  return samples;
}
// 1 for `width` samples in every `period`, from sample `from` on.
std::vector<float> pulses(size_t from, size_t period, size_t width, size_t count) {
  // Whole periods are stored, so with a width below the period the signal ends on 0 and that is
  // what is held. A period longer than the render leaves a single pulse, as {1250, 100000, 1, 1}
  // does.
  std::vector<float> samples(from + period * count, 0.0f);
  // The comparison is stored as 1 or 0. pulses(5, 400, 3, 6) is 1 on samples 5 to 7, then 405 to
  // 407, and so on for six pulses.
  for (size_t n = from; n < samples.size(); ++n) samples[n] = (n - from) % period < width;
  return samples;
}

// The cases fill this by position, so a new field belongs at the end, with a default, or the
// values in the table shift to other fields.
struct Case {
  const char* name;
  std::vector<File> files;
  std::vector<List> lists;
  std::vector<Signal> signals;
  int32_t length;
  float hostRate = 44100.0f;
  int32_t blockSize = 64;
};

std::vector<Case> cases() {
  const TestWav stereo = noiseWav(3000);
  const TestWav fileLoop = looped(noiseWav(6000), 1500, 4200);
  // A case that leaves Repeat out plays with the pin's default, which repeats, so those meant to
  // run through once set it to 0. Gate is the one input that play() feeds when a case does not.
  return {
      {"plain play to the end and past it", {{stereo}}, {{"Repeat", 0}}, {}, 3100},
      {"an off/on gate, negative included",
       {{stereo}},
       {{"Repeat", 0}},
       {{"Gate", steps({{0, 0}, {10, 1}, {300, 0}, {340, -1}, {700, 0}, {701, 0.5f}})}},
       1200},
      {"a trigger, held and pulsed",
       {{stereo}},
       {{"Repeat", 0}, {"Gate Mode", 1}},
       {{"Gate", pulses(5, 400, 3, 6)}, {"End Adj", {0.3f}}, {"Rewind", pulses(399, 400, 1, 6)}},
       2600},
      {"rewind to the range, forward and backward",
       {{stereo}},
       {{"Repeat", 0}, {"Direction", 1, 700}},
       {{"Start Adj", {0.2f}},
        {"End Adj", {0.7f}},
        {"Rewind",
         steps({{0, 0}, {100, 1}, {400, -1}, {401, 0}, {600, 0.3f}, {900, 0}, {901, 1}})}},
       1600},
      {"rewind to File Pos, forward and backward",
       {{stereo}},
       {{"Repeat", 0}, {"Rewind Mode", 1}, {"Direction", 1, 800}},
       {{"File Pos", {0.4f}}, {"Rewind", pulses(50, 500, 1, 4)}},
       2100},
      {"File Pos moves while playing and while stopped",
       {{stereo}},
       {{"Repeat", 0}},
       {{"File Pos", steps({{0, 0}, {200, 0.5f}, {201, 0.25f}, {600, 0.999f}, {900, 0.1f}})},
        {"Gate", steps({{0, 1}, {800, 0}, {850, 1}})}},
       1500},
      {"a moving range, reversed on the way",
       {{stereo}},
       {{"Repeat", 0}, {"Gate Mode", 1}},
       {{"Start Adj", ramp(-0.2f, 0.6f, 2000)},
        {"End Adj", ramp(1.3f, 0.1f, 2000)},
        {"Gate", pulses(0, 250, 1, 8)},
        {"Rewind", pulses(125, 250, 1, 8)}},
       2100},
      {"pitch up, down and out of the table",
       {{stereo}},
       {{"Repeat", 0}},
       {{"Pitch", steps({{0, 0.7f},
                         {300, 0.3f},
                         {600, 1.2f},
                         {650, -1.5f},
                         {700, 0.55f},
                         {800, -1.0f - 0.5f / 256},
                         {900, 0.0f},
                         {1000, 0.999f}})},
        {"Rewind", steps({{0, 0}, {899, 1}, {900, 0}})}},
       1300},
      {"a pitch sweep through the whole table",
       {{stereo}},
       {{"Repeat", 1}},
       {{"Pitch", ramp(-1.1f, 1.05f, 4000)}},
       4000},
      {"backward play, plain",
       {{stereo}},
       {{"Repeat", 0}, {"Direction", 1}},
       {{"Rewind", {1, 0}}, {"Pitch", {0.52f}}},
       2600},
      {"Direction turns while playing",
       {{stereo}},
       {{"Repeat", 0}, {"Direction", 1, 500}, {"Direction", 0, 1400}, {"Direction", 1, 1401}},
       {{"Pitch", {0.56f}}},
       2400},
      {"repeat over the range, forward, at pitch",
       {{stereo}},
       {},
       {{"Start Adj", {0.1f}}, {"End Adj", {0.8f}}, {"Pitch", {0.63f}}, {"Rewind", {1, 0}}},
       6000},
      {"repeat over the range, backward",
       {{stereo}},
       {{"Direction", 1}},
       {{"Start Adj", {0.05f}}, {"End Adj", {0.9f}}, {"Pitch", {0.47f}}, {"Rewind", {1, 0}}},
       6000},
      {"repeat wraps to File Pos",
       {{stereo}},
       {{"Rewind Mode", 1}, {"Direction", 1, 2500}},
       {{"Start Adj", {0.3f}},
        {"End Adj", {0.5f}},
        {"File Pos", steps({{0, 0.45f}, {1800, 0.9f}})}},
       5000},
      {"repeat at the recorded speed over whole frames, 1000 from each seam",
       {{noiseWav(4001)}},
       {},
       {{"Start Adj", {0.25f}}, {"End Adj", {0.75f}}, {"Rewind", {1, 0}}},
       4500},
      {"repeat over a reversed range and a step wider than it",
       {{stereo}},
       {},
       {{"Start Adj", steps({{0, 0.6f}, {500, 0.2f}})},
        {"End Adj", steps({{0, 0.4f}, {500, 0.2001f}})},
        {"Rewind", steps({{0, 1}, {1, 0}, {500, 1}})},
        {"Pitch", steps({{0, 0.5f}, {700, 0.75f}})}},
       1200},
      {"repeat with a trigger, through File Pos changes",
       {{stereo}},
       {{"Gate Mode", 1}},
       {{"Gate", steps({{0, 1}, {1, 0}})},
        {"End Adj", {0.4f}},
        {"File Pos", steps({{0, 0}, {700, 0.3f}, {1500, 0.01f}})}},
       2500},
      {"Repeat turned off and on while playing",
       {{stereo}},
       {{"Repeat", 0, 900}, {"Repeat", 1, 1700}},
       {{"End Adj", {0.25f}},
        {"Gate", steps({{0, 1}, {1200, 0}, {1300, 1}})},
        {"Rewind", pulses(1250, 100000, 1, 1)}},
       3000},
      {"the file's loop, forward and backward",
       {{fileLoop}},
       {{"Use File Loop", 1}, {"Direction", 1, 6000}},
       {{"Start Adj", {0.1f}}, {"End Adj", {0.9f}}, {"Pitch", {0.58f}}},
       9000},
      {"the file's loop with Rewind to File Pos",
       {{fileLoop}},
       {{"Use File Loop", 1}, {"Rewind Mode", 1}},
       {{"File Pos", {0.5f}}, {"Rewind", pulses(100, 3000, 1, 3)}},
       9000},
      {"Use File Loop on a file without a loop",
       {{noiseWav(2500)}},
       {{"Use File Loop", 1}},
       {{"Pitch", {0.61f}}},
       6000},
      {"a loop past the file's end, and one reversed",
       {{looped(noiseWav(2000), 1200, 2600)}, {looped(noiseWav(2000, 1), 1500, 700), 3000}},
       {{"Use File Loop", 1}},
       {{"Pitch", steps({{0, 0.5f}, {1400, 0.53f}})}},
       5000},
      {"a file that ends before its data chunk does, File Pos moving after",
       {{noiseWav(2500), 0, false, 1800}},
       {{"Repeat", 0}},
       {{"File Pos", steps({{0, 0}, {2000, 0.5f}, {2300, 0.99f}, {2400, 0.2f}})},
        {"Pitch", steps({{0, 0.5f}, {2000, 0.52f}})}},
       3000},
      {"the same under Repeat, turning backward",
       {{noiseWav(2500), 0, false, 1800}},
       {{"Direction", 1, 2500}},
       {{"File Pos", steps({{0, 0}, {2000, 0.5f}, {2300, 0.99f}})}},
       3500},
      {"silence from sample 24 sleeps at the end of the block that reaches 1064",
       {{stereo}},
       {{"Repeat", 0}},
       {{"Gate", steps({{0, 1}, {24, 0}})}},
       2500},
      {"idle, asleep and woken by events",
       {{stereo}},
       {{"Repeat", 0}, {"Gate Mode", 1, 4000}},
       {{"Gate", steps({{0, 0}, {2500, 1}, {2600, 0}, {5000, 1}})},
        {"Rewind", steps({{0, 0}, {4999, 1}})}},
       7000},
      {"idle while repeating, then a handover from a streaming input",
       {{stereo}},
       {},
       {{"Gate", steps({{0, 1}, {200, 0}})}, {"Pitch", ramp(0.5f, 0.51f, 3000)}},
       4000},
      {"mono 16-bit", {{noiseWav(1500, 1)}}, {}, {{"Pitch", {0.6f}}}, 3000},
      {"stereo 24-bit", {{noiseWav(1500, 2, 24)}}, {}, {{"Pitch", {0.44f}}}, 3000},
      {"mono 24-bit, backward",
       {{noiseWav(1500, 1, 24)}},
       {{"Direction", 1}},
       {{"Rewind", {1, 0}}, {"Pitch", {0.57f}}},
       3000},
      {"files of 0, 1, 2 and 1024 frames in turn",
       {{noiseWav(0)}, {noiseWav(1), 200}, {noiseWav(2), 400}, {noiseWav(1024), 600}},
       {{"Repeat", 0}},
       {{"Rewind", pulses(100, 100, 1, 30)}},
       3000},
      {"a file at another rate, then one that fails, then another",
       {{noiseWav(3000, 2, 16, 22050)}, {stereo, 0, true}, {noiseWav(2000, 1, 24, 96000), 1000}},
       {},
       {{"Pitch", {0.53f}}},
       3000},
      {"an odd host rate, a block of 1", {{stereo}}, {}, {{"Pitch", {0.505f}}}, 1500, 7919.0f, 1},
      {"a high host rate, blocks of 1000",
       {{noiseWav(3000, 2, 24, 48000)}},
       {{"Repeat", 0}},
       {{"Gate", pulses(0, 2500, 2000, 3)}},
       7500,
       192000.0f,
       1000},
      {"a fractional host rate, blocks of 7",
       {{noiseWav(3000, 1, 16, 11025)}},
       {},
       {{"Pitch", ramp(0.4f, 0.6f, 3000)}},
       3000,
       44100.5f,
       7},
  };
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode matters on Windows, where text mode would write an extra byte before each byte of
  // value 10 and so shift the samples.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Holds one instance and the files of one case at a time; play() replaces both, so a single test
// can run through all the cases.
class ReferenceScenario : public ::testing::Test {
 protected:
  // Every file and list event goes in twice, to the host and to the script, with the same pin,
  // value and sample. A change made to one side alone would show up as a mismatch in the outputs
  // rather than as an error in the setup.
  void play(const Case& c) {
    HostSettings settings;
    settings.sampleRate = c.hostRate;
    settings.blockSize = c.blockSize;
    settings.baseFolder = testFolder();
    settings.keepHistory = true;
    std::string error;
    // The library is loaded once and shared, but each case gets a fresh instance, so no position
    // or sleep state carries over. The previous instance is freed only after the new one has been
    // made.
    host = HostInstance::create(scenarioLibrary(), settings, error);
    ASSERT_NE(host, nullptr) << error;

    ReplayScript script;
    files.clear();
    // The script keeps pointers into `files`, and a reallocation would leave them dangling.
    // Reserving for all the case's files rules that out, since at most one is pushed for each.
    files.reserve(c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      const File& f = c.files[i];
      // The index keeps the files of a case apart, and the replacement keeps a slash from being
      // read as a folder: "an off/on gate, negative included" becomes
      // Reference_an_off_on_gate__negative_included_0.wav.
      std::string name = "Reference_" + std::string(c.name) + "_" + std::to_string(i) + ".wav";
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return ch == ' ' || ch == ',' || ch == '/'; },
          '_');
      // The host is still given the name below, so it tries to load a file this test does not
      // write, while the null entry tells the reference player of the failure at the same sample.
      if (f.missing) {
        name = "missing_" + name;
        script.files.push_back({nullptr, f.atSample});
      } else {
        std::vector<uint8_t> bytes = f.wav.bytes();
        files.push_back(referenceFileOf(f.wav));
        if (f.held >= 0) {
          const size_t frameBytes = static_cast<size_t>(f.wav.channels * f.wav.bits / 8);
          // Cuts whole frames off the end and leaves the header as it was, so the data chunk still
          // claims its full length. For 1800 held of 2500 stereo 16-bit frames, 700 frames of 4
          // bytes go, 2800 bytes. This has to run before `left` is shortened, because it takes the
          // full frame count from there.
          bytes.resize(bytes.size() - (files.back().left.size() - f.held) * frameBytes);
          files.back().left.resize(static_cast<size_t>(f.held));
          files.back().right.resize(static_cast<size_t>(f.held));
          // Both channels and the count shrink together, so that the reference file has the same
          // 1800 frames as the shortened one on disk.
          files.back().frameCount = f.held;
        }
        writeBytes(testPath(name), bytes);
        script.files.push_back({&files.back(), f.atSample});
      }
      // Two files can share a sample, as the first file and the missing one do at 0 in one case,
      // so the host must get them in the order the script lists them.
      ASSERT_TRUE(host->setControl(pin("Wave File in"), name, f.atSample));
    }
    for (const List& list : c.lists) {
      ASSERT_TRUE(host->setListValue(pin(list.list), list.item, list.atSample)) << list.list;
      script.lists.push_back({pin(list.list), list.item, list.atSample});
    }
    bool gateFed = false;
    for (const Signal& signal : c.signals) {
      ASSERT_TRUE(host->setInputSignal(pin(signal.input), signal.samples)) << signal.input;
      // Compared as a string, since == on two char pointers would compare addresses.
      gateFed = gateFed || std::string(signal.input) == "Gate";
    }
    // A single sample of 1, held for the whole render, lets cases that are not about the gate play
    // from sample 0.
    if (!gateFed) host->setInputSignal(pin("Gate"), {1.0f});
    host->render(c.length);
    // The reference gets the same rate and block size as the instance, since the step depends on
    // the rate and the moment of sleep on the block. `script` and `files` must still be alive
    // here.
    EXPECT_TRUE(matchesReference(*host, script, c.hostRate, c.blockSize));
  }
  // Asks the current instance, so `host` must be set before the first call.
  int32_t pin(const char* name) const { return host->findPin(name, PIN_INPUT); }

  std::unique_ptr<HostInstance> host;
  std::vector<ReferenceFile> files;
};

TEST_F(ReferenceScenario, EveryOutputSampleIsTheReferencePlayersToTheBit) {
  for (const Case& c : cases()) {
    // Names the case in a failure message. An ASSERT that fails in play() returns from play()
    // alone, so the cases after it still run.
    SCOPED_TRACE(c.name);
    play(c);
  }
}

// The reference plays each sample rounding toward zero, and a caller that rounds otherwise
// (the host stand-in, a module opened later, which builds its table under that state) must
// find its own state after it, on both floating-point units; and a caller that traps must
// not trap in it, on a file of rate 0 after another or a host rate of 0.
TEST(ReferencePlayer, LeavesTheCallersFloatingPointStateAsItFoundIt) {
  // Taken before anything is changed, so that loading it later undoes the rounding and the traps
  // together.
  const platform::FpState before = platform::currentFpState();
  std::fesetround(FE_UPWARD);
  // A flag left by earlier arithmetic could set off a trap on the next x87 instruction once traps
  // are enabled, and the player would be blamed for it.
  platform::clearExceptionFlags();
  const platform::FpState trapping = platform::trappingFrom(platform::currentFpState());
  const ReferenceFile file = referenceFileOf(noiseWav(100));
  // Built while traps are still off, so that only the player runs under them.
  const ReferenceFile rateless = [&] {
    ReferenceFile copy = file;
    copy.sampleRate = 0;
    return copy;
  }();
  const ReferenceInputs in{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.7f};
  platform::loadFpState(trapping);
  for (const float hostRate : {44100.0f, 0.0f}) {
    ReferencePlayer player(hostRate, 64);
    // The same player takes the file with a rate first and the one of rate 0 after it. With the
    // outer loop this makes four passes, two of them at a host rate of 0, and a trapped division
    // by zero in any of them would end the program.
    for (const ReferenceFile* f : {&file, &rateless}) {
      player.load(f);
      player.beginCall();
      player.step(in);
      player.endCall();
    }
  }
  const platform::FpState after = platform::currentFpState();
  // Restored before the checks, so that neither the test framework nor a later test runs with
  // traps on or rounding upward. The state to be checked is read first, since this overwrites it.
  platform::loadFpState(before);
  // The expected state is the one the player was called under, upward rounding and traps included,
  // not `before`. The x87 unit and SSE have separate control registers, so a player could restore
  // one and miss the other.
  EXPECT_EQ(after.x87Control, trapping.x87Control);
  EXPECT_EQ(after.mxcsr, trapping.mxcsr);
}

}  // namespace
