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

const char kPlays[] = "; the module plays 16-bit and 24-bit PCM, mono or stereo";

TEST(RenderErrors, AFileTheModuleCannotPlayIsNamedWithTheReason) {
  const struct {
    std::string input;
    std::string reason;
  } cases[] = {
      {scratchPath("missing.wav"), "does not exist"},
      {testFolder(), "is a folder, not a file"},
      {writeText("text.wav", "not a sound at all, just some words"),
       "is not a WAVE file (it does not begin with RIFF and WAVE)"},
      {writeWav("eight-bit.wav", eightBit()), std::string("has 8-bit samples") + kPlays},
      {writeWav("three-channels.wav", threeChannels()), std::string("has 3 channels") + kPlays},
      {writeWav("empty-data.wav", rampWav(0)),
       "has an empty data chunk (at byte 36): there is no sound in it"},
      {writeWav("one-frame.wav", rampWav(1)),
       "holds only 1 frame; the module needs 2 or more to play"},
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
  EXPECT_EQ(run.err, "quorrel-render: error: --module /nowhere/quorrel.so: does not exist\n");
}

TEST(RenderErrors, ALibraryThatIsNoModuleIsRefusedWithTheLoadersReason) {
  const std::string input = writeWav("for-bad-library.wav", rampWav(100));
  const std::string notALibrary = writeText("not-a-library.so", "plain text");
  const ToolRun run = runTool({input, "-o", scratchPath("unused.wav"), "--module", notALibrary});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("quorrel-render: error: --module " + notALibrary +
                              ": is not a module library the tool can load (",
                          0),
            0u)
      << run.err;
  // A bare name is the file in the current folder, not one in the system's library folders.
  const fs::path here = fs::current_path();
  fs::current_path(fs::path(notALibrary).parent_path());
  const std::string bare = fs::path(notALibrary).filename().string();
  const ToolRun byName = runTool({input, "-o", scratchPath("unused.wav"), "--module", bare});
  fs::current_path(here);
  EXPECT_EQ(byName.err.rfind("quorrel-render: error: --module " + bare +
                                 ": is not a module library the tool can load (",
                             0),
            0u)
      << byName.err;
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

TEST(RenderErrors, ACutFileIsWarnedOfAndRendered) {
  TestWav wav = rampWav(100);
  std::vector<uint8_t> bytes = wav.bytes();
  bytes.resize(bytes.size() - 200);  // 50 frames of the 100 the data chunk states
  const std::string input = scratchPath("cut-data.wav");
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const ToolRun run = runTool({input, "-o", scratchPath("cut-output.wav")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "quorrel-render: warning: " + input +
                         ": the data chunk claims 100 frames but the file holds 50 (cut short?); "
                         "the module plays the frames it holds\n");
}

TEST(RenderErrors, ASilentRenderIsNotedButSucceeds) {
  const std::string input = writeWav("for-silence.wav", rampWav(100));
  const ToolRun run = runTool({input, "-o", scratchPath("silent.wav"), "--gate", "0"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("note: the output is silent throughout"), std::string::npos) << run.err;
}

}  // namespace
