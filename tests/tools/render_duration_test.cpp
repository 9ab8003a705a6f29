// Without --duration a render lasts until play has stopped for good, within a cap, and
// says so when the cap cuts it or when reverse play cannot start.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "test_wav.h"

namespace {

constexpr int32_t kFrames = 3000;

struct DefaultRender {
  sf_count_t frames;
  std::string err;
};

DefaultRender renderByDefault(const std::string& input, std::vector<std::string> options) {
  const std::string output = scratchPath("duration-out.wav");
  options.insert(options.begin(), {input, "-o", output});
  const ToolRun run = runTool(options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return {readFloats(output).info.frames, run.err};
}

// Where the module last sounds in a render longer than the default one: the sample
// after the last one on which either channel is not 0. The ramps hold no 0 on both
// channels at once.
int64_t endOfSound(const std::string& input, const std::vector<std::string>& options,
                   double seconds) {
  const std::string output = scratchPath("duration-long.wav");
  std::vector<std::string> args = {input, "-o", output, "--duration", std::to_string(seconds)};
  args.insert(args.end(), options.begin(), options.end());
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const ReadBack<float> out = readFloats(output);
  int64_t end = 0;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    if (out.samples[i] != 0.0f) end = static_cast<int64_t>(i / 2) + 1;
  }
  EXPECT_LT(end, out.info.frames) << "the longer render must end in silence";
  return end;
}

TEST(DefaultDuration, EndsWhereNothingInTheTimelinesCanMakeTheModuleSoundAgain) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("duration.wav"));
  const std::string halfRate = rampWav(kFrames, 2, 16, 22050).writeTo(scratchPath("half.wav"));
  const struct {
    const std::string& input;
    std::vector<std::string> options;
    sf_count_t frames;  // 0: wherever the module last sounds
    const char* why;
  } cases[] = {
      {input, {"--repeat", "off"}, kFrames, "one pass at the recorded pitch"},
      {input, {"--repeat", "off", "--pitch", "-12st"}, 0, "about half the speed"},
      {input,
       {"--repeat", "off", "--pitch", "0:5,0.01:6"},
       0,
       "441 frames, then about twice as fast"},
      {input, {"--repeat", "off", "--end-adj", "5"}, 1500, "the range ends at frame 1499.5"},
      {input, {"--repeat", "off", "--gate", "0:10,0.02:0"}, 882, "the gate closes for good"},
      {input, {"--gate", "0:10,0.02:0"}, 882, "under Repeat too"},
      {input,
       {"--repeat", "off", "--gate", "0:10,0.02:0,0.05:10"},
       2205 + kFrames - 882,
       "the gate opens again and play goes on where it stopped"},
      {input,
       {"--repeat", "off", "--rewind", "0.1+0.001:10"},
       4410 + kFrames,
       "a rewind long after play stopped plays the range again"},
      {input,
       {"--repeat", "off", "--end-adj", "0:5,0.1:6"},
       4410 + 1799 - 1500 + 1,
       "the range's end moves past where play stopped, which plays on to frame 1799"},
      {input,
       {"--repeat", "off", "--end-adj", "0:5,0.1:4"},
       1500,
       "the range's end moves back: nothing plays again"},
      {input,
       {"--repeat", "off", "--gate-mode", "trigger", "--gate", "0+0.001:10"},
       kFrames,
       "one trigger plays the range through"},
      {halfRate,
       {"--repeat", "off", "--pitch", "10"},
       kFrames,
       "an ignored Pitch: one file frame per sample, whatever the file's rate"},
      {halfRate, {"--repeat", "off"}, 2 * kFrames - 1, "half the host's rate, at its own speed"},
  };
  for (const auto& c : cases) {
    const DefaultRender render = renderByDefault(c.input, c.options);
    if (c.frames != 0) {
      EXPECT_EQ(render.frames, c.frames) << c.why;
    }
    EXPECT_EQ(render.frames, endOfSound(c.input, c.options, render.frames / 44100.0 + 0.2))
        << c.why;
    EXPECT_EQ(render.err.find("note:"), std::string::npos) << c.why << ": " << render.err;
  }
}

// Under Repeat play that goes on once the timelines end goes on for ever: the render
// shows one pass of the repeat range after them, from where play stands.
TEST(DefaultDuration, UnderRepeatPlayThatGoesOnShowsOnePassAfterTheTimelines) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("duration.wav"));
  const std::string looped =
      loopedRamp(kFrames, 1000, 1500).writeTo(scratchPath("duration-loop.wav"));
  const struct {
    const std::string& input;
    std::vector<std::string> options;
    sf_count_t frames;
  } cases[] = {
      {input, {}, kFrames},
      {input, {"--pitch", "0:5,0.05:5"}, 2205 + kFrames},
      {input, {"--end-adj", "5"}, 1501},          // frames 0 to 1499.5
      {looped, {"--use-file-loop", "on"}, 1501},  // up to the loop, and through it once
  };
  for (const auto& c : cases) {
    EXPECT_EQ(renderByDefault(c.input, c.options).frames, c.frames) << c.options.size();
  }
}

// Where nothing ever sounds the render still shows the file's length of what the module
// makes of the settings, and reverse play from the first frame plays that frame alone.
TEST(DefaultDuration, ARenderInWhichNothingSoundsLastsOnePassOfTheFile) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("duration.wav"));
  const struct {
    std::vector<std::string> options;
    sf_count_t frames;
  } cases[] = {
      {{"--repeat", "off", "--start-adj", "7", "--end-adj", "3"}, kFrames},
      {{"--repeat", "off", "--gate", "0"}, kFrames},
      {{"--gate", "0:0,0.1:0"}, 4410},  // to the timelines' end, which lies beyond the pass
      {{"--repeat", "off", "--direction", "rev"}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(renderByDefault(input, c.options).frames, c.frames) << c.options[1];
  }
}

// The default length follows this build's play rules whatever library renders, which a
// library named with --module is warned of, unless --duration sets the length. In-process
// the tool has no library beside it, so this build's own counts as another here; the
// process tests name the one beside the program and are not warned.
TEST(DefaultDuration, ALibraryNamedWithoutADurationIsWarnedOfWhoseRulesTheLengthFollows) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("duration-module.wav"));
  const struct {
    std::vector<std::string> options;
    bool warned;
  } cases[] = {
      {{"--module", QUORREL_LIBRARY_PATH}, true},
      {{"--module", QUORREL_LIBRARY_PATH, "--duration", "0.01"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {input, "-o", scratchPath("duration-module-out.wav")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, c.warned ? lengthWarning(QUORREL_LIBRARY_PATH) : "") << c.options.size();
  }
}

TEST(DefaultDuration, StopsAtTheCapWithANote) {
  // At 1000 Hz and the lowest pitch, 2^-15 of the recorded speed, 200 frames would play
  // for some 6500 s.
  const std::string input = rampWav(200, 1, 16, 1000).writeTo(scratchPath("long.wav"));
  const std::string output = scratchPath("long-out.wav");
  const ToolRun run = runTool({input, "-o", output, "--rate", "1000", "--pitch", "-10", "--format",
                               "16", "--repeat", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readShorts(output).info.frames, 3600 * 1000);
  EXPECT_EQ(run.err,
            "quorrel-render: note: play would last longer than 3600 s; the render stops there "
            "(give --duration to render longer)\n");
}

TEST(DefaultDuration, ReversePlayFromTheFirstFrameIsNotedWithHowToStartFromTheEnd) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("reverse-at-0.wav"));
  const std::string note =
      "quorrel-render: note: reverse play starts at the file's first frame and stops at once; "
      "to start from the end, add --rewind 0+0.001:10\n";
  const struct {
    std::vector<std::string> options;
    bool noted;
  } cases[] = {
      {{"--direction", "rev", "--repeat", "off"}, true},
      {{"--direction", "rev", "--repeat", "off", "--rewind", "0+0.001:10"}, false},
      {{"--direction", "rev", "--repeat", "off", "--file-pos", "10"}, false},
      {{"--direction", "rev"}, false},  // Repeat On wraps to the end at once
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {input, "-o", scratchPath("reverse-out.wav")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find(note) != std::string::npos, c.noted) << run.err;
  }
}

}  // namespace
