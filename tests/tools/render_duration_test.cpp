// Without --duration a render lasts until play has stopped for good, within a cap, and
// says so when the cap cuts it or when reverse play cannot start.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "test_wav.h"

namespace {

constexpr int32_t kFrames = 3000;

TEST(DefaultDuration, LastsUntilPlayHasStoppedForGood) {
  const std::string input = rampWav(kFrames).writeTo(scratchPath("duration.wav"));
  const struct {
    std::vector<std::string> options;
    sf_count_t frames;
    const char* why;
  } cases[] = {
      {{"--repeat", "off"}, kFrames, "one pass at the recorded pitch"},
      {{"--repeat", "off", "--pitch", "-12st"},
       2 * (kFrames - 1) + 1,
       "half the speed: the last frame plays on sample 2 * (kFrames - 1)"},
      {{"--repeat", "off", "--pitch", "0:5,0.01:6"},
       441 + (kFrames - 1 - 441) / 2 + 1,
       "441 frames at the recorded pitch, the rest an octave up"},
      {{"--repeat", "off", "--end-adj", "5"},
       1501,
       "the range ends at frame 1499.5; play stops on sample 1500"},
      {{"--repeat", "off", "--gate", "0:10,0.02:0"},
       882 + kFrames,
       "play could start again where the gate last changed"},
      {{}, kFrames, "Repeat On, the module's default: one pass"},
      {{"--repeat", "on", "--pitch", "0:5,0.05:5"},
       2205 + kFrames,
       "Repeat On: a pass after the timelines' end"},
  };
  for (const auto& c : cases) {
    const std::string output = scratchPath("duration-out.wav");
    std::vector<std::string> args = {input, "-o", output};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFloats(output).info.frames, c.frames) << c.why;
    EXPECT_EQ(run.err.find("note:"), std::string::npos) << c.why << ": " << run.err;
  }
}

TEST(DefaultDuration, StopsAtTheCapWithANote) {
  // At 1000 Hz and the lowest pitch a 120000-frame file would play for 3840 s.
  const std::string input = rampWav(120000, 1, 16, 1000).writeTo(scratchPath("long.wav"));
  const std::string output = scratchPath("long-out.wav");
  const ToolRun run = runTool(
      {input, "-o", output, "--rate", "1000", "--pitch", "0", "--format", "16", "--repeat", "off"});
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
