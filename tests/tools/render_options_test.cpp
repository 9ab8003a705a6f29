/*
 * Checks how the tool's command line becomes settings, warnings or a usage error, without running
 * a render. The cases go through parseLine, which hands an argument list to parseRenderOptions and
 * keeps its outcome with the text written to two string streams; parse adds a valid input and
 * output in front, for tests that vary only the other options. Tests that accept a line first
 * assert that options is set and then read it, while tests that refuse one look at the exit code
 * and the wording. The wording is compared literally, so a changed message in the parser needs the
 * same change here.
 */
#include "render_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pin_options.h"

namespace {

struct Parse {
  // options is set when the line was accepted. When it is empty, exitCode tells the reason: 0
  // after --help, 2 after a usage error.
  ParseOutcome outcome;
  std::string out;
  // Holds warnings as well as errors, so text here does not by itself mean that the line was
  // refused.
  std::string err;
};

// The whole command line, the program's name first.
Parse parseLine(const std::vector<const char*>& argv) {
  std::ostringstream out, err;
  // Unlike the argv of main, this array has no null pointer after its last entry, so argv.size()
  // is the only bound on it.
  ParseOutcome outcome = parseRenderOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  return {outcome, out.str(), err.str()};
}

// The input and output every render needs come first, then the options under test.
Parse parse(const std::vector<const char*>& extra) {
  // A test that passes -o again through extra would get the "given more than once" error, so tests
  // of the input or output names call parseLine instead.
  std::vector<const char*> argv = {"quorrel-render", "in.wav", "-o", "out.wav"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return parseLine(argv);
}

// The number stored is the place of the word in the option's list, counted from 0: in {fwd,rev}
// REV is 1, and in {off-on,trigger} trigger is 1.
TEST(RenderOptions, ListSettingsAreTakenByNameInAnyCaseAsTheModulesItemPositions) {
  const Parse parsed = parse({"--direction", "REV", "--repeat", "off", "--use-file-loop", "On",
                              "--rewind-mode", "file-pos", "--gate-mode", "trigger"});
  ASSERT_TRUE(parsed.outcome.options) << parsed.err;
  const std::map<std::string, int32_t> expected = {
      {"Direction", 1}, {"Repeat", 0}, {"Use File Loop", 1}, {"Rewind Mode", 1}, {"Gate Mode", 1}};
  // Comparing the whole map also catches an entry under a wrong name or one that no option asked
  // for.
  EXPECT_EQ(parsed.outcome.options->lists, expected);
}

// A setting left out has no entry at all, which differs from an entry of 0: off-on is the first
// item and is still stored because it was given.
TEST(RenderOptions, ListSettingsNotGivenAreLeftToTheModulesDefaults) {
  const Parse parsed = parse({"--gate-mode", "off-on"});
  ASSERT_TRUE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.options->lists, (std::map<std::string, int32_t>{{"Gate Mode", 0}}));
}

TEST(RenderOptions, TheGateIsHeldOpenUnlessGivenAndOtherInputsAreLeftAtRest) {
  const Parse plain = parse({});
  ASSERT_TRUE(plain.outcome.options);
  const auto& inputs = plain.outcome.options->inputs;
  // With no input option the map holds the Gate alone; an input without an entry is one the tool
  // does not drive.
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs.at("Gate").samples(44100, 0.0f), std::vector<float>{1.0f});

  const Parse closed = parse({"--gate", "0", "--pitch", "-12st"});
  ASSERT_TRUE(closed.outcome.options);
  EXPECT_EQ(closed.outcome.options->inputs.at("Gate").samples(44100, 0.0f),
            std::vector<float>{0.0f});
  // Semitones count from the second argument of samples, here 0.5: twelve down gives 0.4, so an
  // octave is 0.1 on this scale. A constant yields a single value, not one for each sample.
  EXPECT_EQ(closed.outcome.options->inputs.at("Pitch").samples(44100, 0.5f),
            std::vector<float>{0.4f});
}

TEST(RenderOptions, HostAndOutputSettingsAreTaken) {
  // Rate, block size, duration and format are all given values other than their defaults, so an
  // option that was parsed but not stored would show.
  const Parse parsed =
      parse({"--rate", "48000", "--block-size", "64", "--duration", "2.5", "--format", "24",
             "--csv", "pos.csv", "--csv-every", "10", "--plot", "p.png", "--module", "lib.so"});
  ASSERT_TRUE(parsed.outcome.options) << parsed.err;
  const RenderOptions& options = *parsed.outcome.options;
  EXPECT_EQ(options.input, "in.wav");
  EXPECT_EQ(options.output, "out.wav");
  EXPECT_EQ(options.sampleRate, 48000);
  EXPECT_EQ(options.blockSize, 64);
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(options.duration, 2.5);
  EXPECT_EQ(options.format, SampleFormat::Pcm24);
  EXPECT_EQ(options.csv, "pos.csv");
  EXPECT_EQ(options.csvEvery, 10);
  EXPECT_EQ(options.plot, "p.png");
  EXPECT_EQ(options.module, "lib.so");
}

// A file whose name begins with - is named through its folder, as for any other tool.
TEST(RenderOptions, FilesNamedLikeOptionsAreTakenThroughTheirFolder) {
  // The input shows the second way to name such a file: after -- nothing is read as an option, so
  // -in.wav needs no folder in front.
  const Parse parsed = parseLine({"quorrel-render", "-o", "./-o", "--csv", "./--plot", "--plot",
                                  "./-p.png", "--module", "./-m.so", "--", "-in.wav"});
  ASSERT_TRUE(parsed.outcome.options) << parsed.err;
  const RenderOptions& options = *parsed.outcome.options;
  EXPECT_EQ(options.input, "-in.wav");
  EXPECT_EQ(options.output, "./-o");
  EXPECT_EQ(options.csv, "./--plot");
  EXPECT_EQ(options.plot, "./-p.png");
  EXPECT_EQ(options.module, "./-m.so");
}

TEST(RenderOptions, DefaultsAreTheHostsUsualRateAndBlockAndFloatSamples) {
  const Parse parsed = parse({});
  ASSERT_TRUE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.options->sampleRate, 44100);
  EXPECT_EQ(parsed.outcome.options->blockSize, 1024);
  // An unset duration is kept apart from any number, so that the render can work out its own
  // length.
  EXPECT_FALSE(parsed.outcome.options->duration);
  EXPECT_EQ(parsed.outcome.options->format, SampleFormat::Float);
}

TEST(RenderOptions, ABadValueIsAUsageErrorThatNamesTheOptionTheValueAndTheReason) {
  const struct {
    std::vector<const char*> args;
    // The start of the text after the error prefix. Some cases stop early: the one for 0 s leaves
    // out the limits that the one for -1 s spells out.
    const char* message;
  } cases[] = {
      {{"--direction", "sideways"}, "--direction: sideways not in {fwd,rev}"},
      {{"--gate-mode", "on"}, "--gate-mode: on not in {off-on,trigger}"},
      {{"--format", "8"}, "--format: 8 not in {float,16,24}"},
      {{"--pitch", "0:5,x~6"}, "--pitch: in the point 'x~6', 'x' is not a time in seconds"},
      {{"--gate", "1st"}, "--gate: semitones ('1st') suit only Pitch"},
      {{"--gate", "1:"}, "--gate: in the point '1:', the value in volts is missing"},
      {{"--rate", "12"}, "--rate: 12 is outside 1000 to 768000 Hz"},
      {{"--rate", "44.1k"}, "--rate: '44.1k' is not a whole number"},
      {{"--block-size", "0"}, "--block-size: 0 is outside 1 to 65536 samples"},
      {{"--duration", "-1"},
       "--duration: -1 s is outside the durations a render can have: above 0 s, at most 86400 s "
       "(24 hours)"},
      {{"--duration", "0"}, "--duration: 0 s is outside the durations a render can have"},
      {{"--duration", "90000"}, "--duration: 90000 s is outside the durations a render can have"},
      {{"--duration", "nan"}, "--duration: 'nan' is not a number of seconds"},
      {{"--duration", "inf"}, "--duration: 'inf' is not a number of seconds"},
      {{"--duration", "0.00001"}, "--duration: 1e-05 s is shorter than one sample at 44100 Hz"},
      // Decimal only: the C library's readers also take hexadecimal and leading blanks.
      {{"--duration", "0x10"}, "--duration: '0x10' is not a number of seconds"},
      {{"--duration", " 1"}, "--duration: ' 1' is not a number of seconds"},
      {{"--rate", "0x3e8"}, "--rate: '0x3e8' is not a whole number"},
      {{"--block-size", " 64"}, "--block-size: ' 64' is not a whole number"},
      {{"--csv-every", "99999999999999999999"},
       "--csv-every: '99999999999999999999' is not a whole number"},
      {{"--csv-every", "0"}, "--csv-every: 0 is outside 1 to 2147483647 samples"},
      {{"--loudness", "3"}, "not options or values that quorrel-render takes: --loudness 3"},
  };
  for (const auto& c : cases) {
    const Parse parsed = parse(c.args);
    EXPECT_FALSE(parsed.outcome.options) << c.message;
    EXPECT_EQ(parsed.outcome.exitCode, 2) << c.message;
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with"; whatever follows, such as the hint about --help, is left unchecked.
    EXPECT_EQ(parsed.err.rfind(std::string("quorrel-render: error: ") + c.message, 0), 0u)
        << parsed.err;
  }
}

// The pitch range excludes its upper end, so 10 V already draws the warning. For --start-adj the
// consequence depends on --repeat, and leaving --repeat out must give the same text as on.
TEST(RenderOptions, ValuesTheModuleWillIgnoreAreWarnedOfAndTheRenderGoesOn) {
  const struct {
    std::vector<const char*> args;
    const char* warning;
  } cases[] = {
      {{"--pitch", "10"},
       "--pitch 10: 10 V lies outside -10 V to under 10 V; the module ignores it"},
      {{"--start-adj", "11", "--repeat", "off"},
       "--start-adj 11: 11 V lies outside 0 to 10 V; it puts the start past the file's last frame, "
       "so nothing plays"},
      {{"--start-adj", "11", "--repeat", "on"},
       "--start-adj 11: 11 V lies outside 0 to 10 V; it "
       "puts the start past the file's last frame: play "
       "runs on to End Adj"},
      {{"--start-adj", "11"},
       "--start-adj 11: 11 V lies outside 0 to 10 V; it puts the start past "
       "the file's last frame: play runs on to End Adj"},
      {{"--csv-every", "100"},
       "--csv-every 100 has no effect without --csv, which names the CSV file to write"},
  };
  for (const auto& c : cases) {
    const Parse parsed = parse(c.args);
    // Unlike a usage error, a warning leaves the options set.
    EXPECT_TRUE(parsed.outcome.options) << parsed.err;
    EXPECT_EQ(parsed.err.rfind(std::string("quorrel-render: warning: ") + c.warning, 0), 0u)
        << parsed.err;
  }
  // The counterpart to the cases above: 9 V lies inside the pitch range and --csv is named, so a
  // warning given regardless of the values would fail here.
  EXPECT_EQ(parse({"--csv", "p.csv", "--csv-every", "100", "--pitch", "9"}).err, "");
}

// In the tool's own sentences, not CLI11's ("1 required TEXT missing").
TEST(RenderOptions, ACommandLineThatDoesNotHoldTogetherIsAUsageErrorInPlainWords) {
  const struct {
    // Without the program's name, which the loop puts in front; these cases vary the input and
    // output themselves and so cannot use parse.
    std::vector<const char*> argv;
    const char* message;
  } cases[] = {
      {{"in.wav"}, "missing --output FILE.wav: the WAVE file to write; - writes standard output"},
      {{"-o", "out.wav"}, "missing FILE.wav: the WAVE file to play; - reads standard input"},
      {{"in.wav", "-o"}, "--output needs a value: --output FILE.wav"},
      {{"in.wav", "-o", "out.wav", "--rate"}, "--rate needs a value: --rate HZ"},
      {{"in.wav", "-o", "a.wav", "-o", "b.wav"}, "--output is given more than once; give it once"},
      {{"in.wav", "-o", "a.wav", "--repeat", "on", "--repeat", "off"},
       "--repeat is given more than once; give it once"},
      {{"in.wav", "extra.wav", "-o", "a.wav"},
       "not options or values that quorrel-render takes: extra.wav"},
      // A script's unset variable names no file.
      {{"", "-o", "out.wav"}, "FILE.wav: an empty name names no file"},
      {{"in.wav", "-o", ""}, "--output: an empty name names no file"},
      {{"in.wav", "-o", "out.wav", "--csv", ""}, "--csv: an empty name names no file"},
      {{"in.wav", "-o", "out.wav", "--plot", ""}, "--plot: an empty name names no file"},
      {{"in.wav", "-o", "out.wav", "--module", ""}, "--module: an empty name names no file"},
      // An option where a file name belongs is a slip (-o --csv x.csv), not a file named so.
      {{"in.wav", "-o", "-o"},
       "--output: -o looks like an option, not a file name; write ./-o for a file named so"},
      {{"in.wav", "-o", "--csv", "x.csv"},
       "--output: --csv looks like an option, not a file name; write ./--csv for a file named so"},
      {{"in.wav", "-o", "out.wav", "--csv", "--plot"},
       "--csv: --plot looks like an option, not a file name; write ./--plot for a file named so"},
      {{"in.wav", "-o", "out.wav", "--plot", "-x.png"},
       "--plot: -x.png looks like an option, not a file name; write ./-x.png for a file named so"},
      {{"in.wav", "-o", "out.wav", "--module", "-o"},
       "--module: -o looks like an option, not a file name; write ./-o for a file named so"},
      {{"in.wav", "-o", "out.wav", "--plot", "-"},
       "--plot: - (standard output) takes no picture; name a PNG file"},
      {{"in.wav", "-o", "-", "--csv", "-"},
       "--csv: - and -o - both name standard output; name a file for one"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"quorrel-render"};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    const Parse parsed = parseLine(argv);
    EXPECT_FALSE(parsed.outcome.options) << c.message;
    EXPECT_EQ(parsed.outcome.exitCode, 2) << c.message;
    // The whole text is compared, so exactly one error may be reported. In `in.wav -o --csv
    // x.csv`, -o takes --csv as its value, and the x.csv left over must not add a message of its
    // own.
    EXPECT_EQ(parsed.err, std::string("quorrel-render: error: ") + c.message +
                              "\nRun with --help for more information.\n");
  }
}

TEST(RenderOptions, HelpListsEveryPinOptionAndExitsWithoutError) {
  const Parse parsed = parseLine({"quorrel-render", "--help"});
  // Help also leaves options empty, so a caller has to go by the exit code, not by the missing
  // options, to tell it from a failure.
  EXPECT_FALSE(parsed.outcome.options);
  EXPECT_EQ(parsed.outcome.exitCode, 0);
  // The names come from the option tables themselves, so an entry added there is checked here
  // without a change to this test.
  for (const ListOption& list : listOptions()) {
    EXPECT_NE(parsed.out.find(list.option), std::string::npos);
  }
  for (const InputOption& input : inputOptions()) {
    EXPECT_NE(parsed.out.find(input.option), std::string::npos);
  }
  // The same limit that the --duration error states, so the two texts have to change together.
  EXPECT_NE(parsed.out.find("above 0 and at most 86400 (24 hours)"), std::string::npos);
}

}  // namespace
