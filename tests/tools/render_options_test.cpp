#include "render_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parse {
  ParseOutcome outcome;
  std::string out;
  std::string err;
};

// The whole command line, the program's name first.
Parse parseLine(const std::vector<const char*>& argv) {
  std::ostringstream out, err;
  ParseOutcome outcome = parseRenderOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  return {outcome, out.str(), err.str()};
}

// The input and output every render needs come first, then the options under test.
Parse parse(const std::vector<const char*>& extra) {
  std::vector<const char*> argv = {"quorrel-render", "in.wav", "-o", "out.wav"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return parseLine(argv);
}

TEST(RenderOptions, ListSettingsAreTakenByNameInAnyCaseAsTheModulesItemPositions) {
  const Parse parsed = parse({"--direction", "REV", "--repeat", "off", "--use-file-loop", "On",
                              "--rewind-mode", "file-pos", "--gate-mode", "trigger"});
  ASSERT_TRUE(parsed.outcome.options) << parsed.err;
  const std::map<std::string, int32_t> expected = {
      {"Direction", 1}, {"Repeat", 0}, {"Use File Loop", 1}, {"Rewind Mode", 1}, {"Gate Mode", 1}};
  EXPECT_EQ(parsed.outcome.options->lists, expected);
}

TEST(RenderOptions, ListSettingsNotGivenAreLeftToTheModulesDefaults) {
  const Parse parsed = parse({"--gate-mode", "off-on"});
  ASSERT_TRUE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.options->lists, (std::map<std::string, int32_t>{{"Gate Mode", 0}}));
}

TEST(RenderOptions, TheGateIsHeldOpenUnlessGivenAndOtherInputsAreLeftAtRest) {
  const Parse plain = parse({});
  ASSERT_TRUE(plain.outcome.options);
  const auto& inputs = plain.outcome.options->inputs;
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs.at("Gate").samples(44100, 0.0f), std::vector<float>{1.0f});

  const Parse closed = parse({"--gate", "0", "--pitch", "-12st"});
  ASSERT_TRUE(closed.outcome.options);
  EXPECT_EQ(closed.outcome.options->inputs.at("Gate").samples(44100, 0.0f),
            std::vector<float>{0.0f});
  EXPECT_EQ(closed.outcome.options->inputs.at("Pitch").samples(44100, 0.5f),
            std::vector<float>{0.4f});
}

TEST(RenderOptions, HostAndOutputSettingsAreTaken) {
  const Parse parsed =
      parse({"--rate", "48000", "--block-size", "64", "--duration", "2.5", "--format", "24",
             "--csv", "pos.csv", "--csv-every", "10", "--plot", "p.png", "--module", "lib.so"});
  ASSERT_TRUE(parsed.outcome.options) << parsed.err;
  const RenderOptions& options = *parsed.outcome.options;
  EXPECT_EQ(options.input, "in.wav");
  EXPECT_EQ(options.output, "out.wav");
  EXPECT_EQ(options.sampleRate, 48000);
  EXPECT_EQ(options.blockSize, 64);
  EXPECT_EQ(options.duration, 2.5);
  EXPECT_EQ(options.format, SampleFormat::Pcm24);
  EXPECT_EQ(options.csv, "pos.csv");
  EXPECT_EQ(options.csvEvery, 10);
  EXPECT_EQ(options.plot, "p.png");
  EXPECT_EQ(options.module, "lib.so");
}

TEST(RenderOptions, DefaultsAreTheHostsUsualRateAndBlockAndFloatSamples) {
  const Parse parsed = parse({});
  ASSERT_TRUE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.options->sampleRate, 44100);
  EXPECT_EQ(parsed.outcome.options->blockSize, 1024);
  EXPECT_FALSE(parsed.outcome.options->duration);
  EXPECT_EQ(parsed.outcome.options->format, SampleFormat::Float);
}

TEST(RenderOptions, ABadValueIsAUsageErrorThatNamesTheOption) {
  const struct {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"--direction", "sideways"}, "--direction: sideways not in {fwd,rev}"},
      {{"--gate-mode", "on"}, "--gate-mode: on not in {off-on,trigger}"},
      {{"--format", "8"}, "--format: 8 not in {float,16,24}"},
      {{"--pitch", "0:5,x~6"}, "--pitch: 'x' is not a time in seconds"},
      {{"--gate", "1st"}, "--gate: semitones ('1st') suit only Pitch"},
      {{"--rate", "12"}, "--rate: Value 12 not in range"},
      {{"--block-size", "0"}, "--block-size: Value 0 not in range"},
      {{"--duration", "-1"}, "--duration: Value -1 not in range"},
      {{"--csv-every", "0"}, "--csv-every"},
      {{"--loudness", "3"}, "--loudness"},
  };
  for (const auto& c : cases) {
    const Parse parsed = parse(c.args);
    EXPECT_FALSE(parsed.outcome.options) << c.message;
    EXPECT_EQ(parsed.outcome.exitCode, 2) << c.message;
    EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
  }
}

TEST(RenderOptions, AMissingInputOrOutputIsAUsageError) {
  const std::vector<std::vector<const char*>> cases = {
      {"quorrel-render", "in.wav"},
      {"quorrel-render", "-o", "out.wav"},
  };
  for (const auto& argv : cases) {
    const Parse parsed = parseLine(argv);
    EXPECT_FALSE(parsed.outcome.options);
    EXPECT_EQ(parsed.outcome.exitCode, 2);
    EXPECT_NE(parsed.err.find("is required"), std::string::npos) << parsed.err;
  }
}

TEST(RenderOptions, HelpListsEveryPinOptionAndExitsWithoutError) {
  const Parse parsed = parseLine({"quorrel-render", "--help"});
  EXPECT_FALSE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.exitCode, 0);
  for (const ListOption& list : listOptions()) {
    EXPECT_NE(parsed.out.find(list.option), std::string::npos);
  }
  for (const InputOption& input : inputOptions()) {
    EXPECT_NE(parsed.out.find(input.option), std::string::npos);
  }
}

}  // namespace
