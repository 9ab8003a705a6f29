// What the tool says when it cannot render: the file or option named, the reason
// given, a non-zero exit, and no output written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "test_wav.h"

namespace {

namespace fs = std::filesystem;

std::string writeText(const std::string& name, const std::string& text) {
  const std::string path = scratchPath(name);
  std::ofstream(path) << text;
  return path;
}

std::string writeWav(const std::string& name, const TestWav& wav) {
  return wav.writeTo(scratchPath(name));
}

TestWav eightBit() {
  TestWav wav = rampWav(100, 1, 16);
  wav.bits = 8;
  return wav;
}

TestWav threeChannels() { return rampWav(100, 3, 16); }

const char kNotPlayed[] =
    "is in a format the module does not play (it plays 16-bit and 24-bit PCM, mono or stereo)";

TEST(RenderErrors, AFileTheModuleCannotPlayIsNamedWithTheReason) {
  const struct {
    std::string input;
    std::string reason;
  } cases[] = {
      {scratchPath("missing.wav"), "does not exist"},
      {testFolder(), "is a folder, not a file"},
      {writeText("text.wav", "not a sound at all, just some words"), "is not a WAVE file"},
      {writeWav("eight-bit.wav", eightBit()), kNotPlayed},
      {writeWav("three-channels.wav", threeChannels()), kNotPlayed},
      {writeWav("empty-data.wav", rampWav(0)), "has no format or no data chunk"},
      {writeWav("one-frame.wav", rampWav(1)), "holds 1 frames, too few to play"},
  };
  for (const auto& c : cases) {
    const std::string output = scratchPath("refused-output.wav");
    fs::remove(output);
    const ToolRun run = runTool({c.input, "-o", output});
    EXPECT_EQ(run.exitCode, 1) << c.input;
    EXPECT_EQ(run.err, "quorrel-render: error: " + c.input + ": " + c.reason + "\n");
    EXPECT_FALSE(fs::exists(output)) << c.input;
  }
}

TEST(RenderErrors, AMissingModuleLibraryIsNamed) {
  const std::string input = writeWav("for-missing-library.wav", rampWav(100));
  const ToolRun run =
      runTool({input, "-o", scratchPath("unused.wav"), "--module", "/nowhere/quorrel.so"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the module library /nowhere/quorrel.so does not exist"),
            std::string::npos)
      << run.err;
}

TEST(RenderErrors, ALibraryThatIsNoModuleIsRefusedWithTheLoadersReason) {
  const std::string input = writeWav("for-bad-library.wav", rampWav(100));
  const std::string notALibrary = writeText("not-a-library.so", "plain text");
  const ToolRun run = runTool({input, "-o", scratchPath("unused.wav"), "--module", notALibrary});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("quorrel-render: error: " + notALibrary + ": ", 0), 0u) << run.err;
}

TEST(RenderErrors, AModuleWithoutThePinsTheToolFeedsIsRefusedNamingThePin) {
  const std::string input = writeWav("for-other-module.wav", rampWav(100));
  const ToolRun run =
      runTool({input, "-o", scratchPath("unused.wav"), "--module", OTHER_MODULE_PATH});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, std::string("quorrel-render: error: ") + OTHER_MODULE_PATH +
                         ": the module has no output named 'Output L'\n");
}

TEST(RenderErrors, AnOutputThatCannotBeWrittenIsNamed) {
  const std::string input = writeWav("for-unwritable.wav", rampWav(100));
  const std::string output = "/nonexistent-folder/out.wav";
  const ToolRun run = runTool({input, "-o", output});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("quorrel-render: error: " + output + ": ", 0), 0u) << run.err;
}

TEST(RenderErrors, ABadOptionValueIsAUsageErrorNamingTheOption) {
  const std::string input = writeWav("for-bad-option.wav", rampWav(100));
  const ToolRun run = runTool({input, "-o", scratchPath("unused.wav"), "--repeat", "twice"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--repeat: twice not in {off,on}"), std::string::npos) << run.err;
}

TEST(RenderErrors, ASilentRenderIsNotedButSucceeds) {
  const std::string input = writeWav("for-silence.wav", rampWav(100));
  const ToolRun run = runTool({input, "-o", scratchPath("silent.wav"), "--gate", "0"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("note: the output is silent throughout"), std::string::npos) << run.err;
}

}  // namespace
