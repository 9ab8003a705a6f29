// quorrel-render --info: one line a file with the module's verdict and what it sees, JSON for
// scripts, and an exit code that says whether every file plays.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "render_fixture.h"
#include "test_wav.h"

namespace {

ToolRun info(const std::vector<std::string>& args, const std::string& standardInput = "") {
  return runTool(args, standardInput);
}

struct Files {
  std::string looped = loopedRamp(2205, 100, 2000, 22050).writeTo(testPath("info-looped.wav"));
  std::string mono = rampWav(44100, 1, 24).writeTo(testPath("info-mono.wav"));
  std::string cut = [] {
    std::vector<uint8_t> bytes = rampWav(100).bytes();
    bytes.resize(bytes.size() - 200);
    const std::string path = testPath("info-cut.wav");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }();
  std::string refused = rampWav(1).writeTo(testPath("info-one-frame.wav"));
};

TEST(InfoTool, TellsOneLineAFileAndExitsWithWhetherAllPlay) {
  const Files files;
  const ToolRun all = info({"--info", files.looped, files.mono, files.cut});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(all.out,
            files.looped +
                ": plays: stereo, 16-bit, 22050 Hz, 2205 frames (0.100 s), loop 100 to 2000\n" +
                files.mono + ": plays: mono, 24-bit, 44100 Hz, 44100 frames (1.000 s), no loop\n" +
                files.cut +
                ": plays: stereo, 16-bit, 44100 Hz, 50 frames (0.001 s), no loop; warning: "
                "the data chunk claims 100 frames but the file holds 50 (cut short?); the module "
                "plays the frames it holds\n");

  const ToolRun some = info({files.refused, "--info", files.looped, testPath("info-none.wav")});
  EXPECT_EQ(some.exitCode, 1);
  EXPECT_EQ(some.out, files.refused +
                          ": refused: holds only 1 frame; the module needs 2 or more to play\n" +
                          files.looped +
                          ": plays: stereo, 16-bit, 22050 Hz, 2205 frames (0.100 s), "
                          "loop 100 to 2000\n" +
                          testPath("info-none.wav") + ": refused: does not exist\n");
}

TEST(InfoTool, JsonGivesTheSameForScripts) {
  const Files files;
  const ToolRun run = info({"--info", "--json", files.looped, files.cut, files.refused});
  EXPECT_EQ(run.exitCode, 1);
  const nlohmann::json list = nlohmann::json::parse(run.out);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], nlohmann::json::parse(R"({"file": ")" + files.looped + R"(", "plays": true,
      "channels": 2, "bits": 16, "sample_rate": 22050, "frames": 2205, "seconds": 0.1,
      "claimed_frames": 2205, "loop": {"start": 100, "end": 2000}, "warnings": []})"));
  EXPECT_EQ(list[1]["claimed_frames"], 100);
  EXPECT_EQ(list[1]["frames"], 50);
  EXPECT_EQ(list[1]["loop"], nullptr);
  EXPECT_EQ(list[1]["warnings"].size(), 1u);
  EXPECT_EQ(list[2],
            nlohmann::json::parse(R"({"file": ")" + files.refused +
                                  R"(", "plays": false, "reason": "holds only 1 frame; )"
                                  R"(the module needs 2 or more to play", "warnings": []})"));
}

TEST(InfoTool, ReadsAFileNamedDashFromStandardInput) {
  const Files files;
  std::ifstream looped(files.looped, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(looped)),
                          std::istreambuf_iterator<char>());
  const ToolRun run = info({"--info", "-"}, bytes);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "-: plays: stereo, 16-bit, 22050 Hz, 2205 frames (0.100 s), loop 100 to 2000\n");
  EXPECT_EQ(info({"--info", "-"}, "words").out,
            "-: refused: is not a WAVE file: it holds only 5 bytes, fewer than a WAVE header\n");
}

TEST(InfoTool, WithoutFilesOrWithAnUnknownOptionItIsAUsageError) {
  EXPECT_EQ(info({"--info"}).exitCode, 2);
  EXPECT_EQ(
      info({"--info"}).err.rfind("quorrel-render: error: --info: name one or more WAVE files", 0),
      0u);
  EXPECT_EQ(info({"--info", "a.wav", "-o", "b.wav"}).exitCode, 2);
  // After "--" it is a file's name, and the render's own command line.
  EXPECT_NE(info({"--", "--info"}).exitCode, 0);
}

}  // namespace
