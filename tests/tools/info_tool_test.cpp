// quorrel-render --info: one line a file with the module's verdict and what it sees, JSON for
// scripts, and an exit code that says whether every file plays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "render_fixture.h"
#include "test_wav.h"
#include "wav_builder.h"

namespace {

ToolRun info(const std::vector<std::string>& args, const std::string& standardInput = "") {
  return runTool(args, standardInput);
}

// The verdict lines alone, without the indented lines of loop and levels under them.
std::string verdicts(const std::string& out) {
  std::istringstream lines(out);
  std::string kept, line;
  while (std::getline(lines, line)) {
    if (line.rfind("  ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

std::vector<std::string> linesOf(const std::string& out) {
  std::istringstream lines(out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  return all;
}

std::string writtenBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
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
  EXPECT_EQ(verdicts(all.out),
            files.looped +
                ": plays: stereo, 16-bit, 22050 Hz, 2205 frames (0.100 s), loop 100 to 2000\n" +
                files.mono + ": plays: mono, 24-bit, 44100 Hz, 44100 frames (1.000 s), no loop\n" +
                files.cut +
                ": plays: stereo, 16-bit, 44100 Hz, 50 frames (0.001 s), no loop; warning: "
                "the data chunk claims 100 frames but the file holds 50 (cut short?); the module "
                "plays the frames it holds\n");

  const ToolRun some = info({files.refused, "--info", files.looped, testPath("info-none.wav")});
  EXPECT_EQ(some.exitCode, 1);
  EXPECT_EQ(verdicts(some.out),
            files.refused + ": refused: holds only 1 frame; the module needs 2 or more to play\n" +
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
  nlohmann::json first = list[0];
  ASSERT_EQ(first["levels"].size(), 2u);
  EXPECT_EQ(first["levels"][1]["channel"], "right");
  EXPECT_EQ(first["levels"][0]["clipped"], 0);
  EXPECT_EQ(first["loop"]["seam_step_db"].is_number(), true);
  first.erase("levels");
  first["loop"].erase("seam_step_db");
  EXPECT_EQ(first, nlohmann::json::parse(R"({"file": ")" + files.looped + R"(", "plays": true,
      "format_tag": 1, "channels": 2, "bits": 16, "sample_rate": 22050, "block_align": 4,
      "frames": 2205, "seconds": 0.1, "held_frames": 2205, "claimed_frames": 2205,
      "loop": {"start": 100, "end": 2000, "seconds": 0.08616780045351474, "type": "forward",
               "play_count": 0}, "warnings": []})"));
  EXPECT_EQ(list[1]["claimed_frames"], 100);
  EXPECT_EQ(list[1]["frames"], 50);
  EXPECT_EQ(list[1]["loop"], nullptr);
  EXPECT_EQ(list[1]["warnings"].size(), 1u);
  // A refused file keeps the format fields the reader got to, and its reason's code.
  EXPECT_EQ(list[2],
            nlohmann::json::parse(R"({"file": ")" + files.refused +
                                  R"(", "plays": false, "reason": "holds only 1 frame; )"
                                  R"(the module needs 2 or more to play", "reason_code": )"
                                  R"("one-frame", "format_tag": 1, "channels": 2, "bits": 16, )"
                                  R"("sample_rate": 44100, "block_align": 4, "warnings": []})"));
}

TEST(InfoTool, ReadsAFileNamedDashFromStandardInput) {
  const Files files;
  std::ifstream looped(files.looped, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(looped)),
                          std::istreambuf_iterator<char>());
  const ToolRun run = info({"--info", "-"}, bytes);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(verdicts(run.out),
            "-: plays: stereo, 16-bit, 22050 Hz, 2205 frames (0.100 s), loop 100 to 2000\n");
  EXPECT_EQ(info({"--info", "-"}, "words").out,
            "-: refused: is not a WAVE file: it holds only 5 bytes, fewer than a WAVE header\n");
}

// A terminal as standard input holds no file: the tool says so rather than wait for one, for
// --info and a render alike.
TEST(InfoTool, ATerminalAsStandardInputIsRefusedWithoutWaiting) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int follower = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(follower, 0);
  const int saved = dup(STDIN_FILENO);
  dup2(follower, STDIN_FILENO);
  const ToolRun checked = info({"--info", "-"}, "RIFF");
  const ToolRun rendered = info({"-", "-o", testPath("info-from-terminal.wav")}, "RIFF");
  dup2(saved, STDIN_FILENO);
  for (const int fd : {saved, follower, terminal}) close(fd);
  const std::string refused =
      "is the terminal, which holds no file: give one with < FILE.wav or a pipe";
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.out, "-: refused: " + refused + "\n");
  EXPECT_EQ(rendered.exitCode, 1);
  EXPECT_EQ(rendered.err, "quorrel-render: error: standard input: " + refused + "\n");
}

TEST(InfoTool, WithoutFilesOrWithAnUnknownOptionItIsAUsageError) {
  EXPECT_EQ(info({"--info"}).exitCode, 2);
  EXPECT_EQ(
      info({"--info"}).err.rfind("quorrel-render: error: --info: name one or more WAVE files", 0),
      0u);
  EXPECT_EQ(info({"--info", "a.wav", "-o", "b.wav"}).exitCode, 2);
  // A script's unset variable: as for a render, no line that names nothing.
  const ToolRun empty = info({"--info", "a.wav", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err.rfind("quorrel-render: error: --info: an empty name names no file", 0), 0u)
      << empty.err;
  // After "--" it is a file's name, and the render's own command line.
  EXPECT_NE(info({"--", "--info"}).exitCode, 0);
}

// Of a fmt chunk that the file cuts short, the fields it holds whole are told, and no more.
TEST(InfoTool, ARefusedFileKeepsOnlyTheFormatFieldsItHolds) {
  std::vector<uint8_t> bytes = rampWav(100, 2, 16, 22050).bytes();
  bytes.resize(30);
  const std::string cut = writtenBytes(testPath("info-cut-fmt.wav"), bytes);
  const nlohmann::json list = nlohmann::json::parse(info({"--info", "--json", cut}).out);
  EXPECT_EQ(list[0], nlohmann::json::parse(R"({"file": ")" + cut + R"(", "plays": false,
      "reason": "is cut short inside its fmt chunk: the file ends after 30 bytes, 10 bytes into a fmt chunk of 16",
      "reason_code": "fmt-cut-short", "format_tag": 1, "channels": 2, "sample_rate": 22050,
      "warnings": []})"));
}

// A name or a chunk id that is no printable UTF-8 is escaped in text and JSON alike, and the
// rest of the batch is told all the same.
TEST(InfoTool, NamesAndIdsThatCannotBePrintedAreEscapedAndTheBatchGoesOn) {
  const std::string badName = rampWav(100).writeTo(testPath("info-bad\xFFname.wav"));
  const std::string control = rampWav(100).writeTo(testPath("info-ctl\x01\x1B[2J.wav"));
  const std::string badId = writtenBytes(
      testPath("info-bad-id.wav"),
      WavBuilder().fmt(2, 16).raw({0xFF, 0xFE, 0x00, 0x01, 0, 0, 0, 0}).data(Bytes(40, 0)).bytes());
  const std::string good = rampWav(100).writeTo(testPath("info-good.wav"));

  const ToolRun json = info({"--info", "--json", badName, control, badId, good});
  EXPECT_EQ(json.exitCode, 1);
  const nlohmann::json list = nlohmann::json::parse(json.out);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]["file"], testPath("info-bad\\xFFname.wav"));
  EXPECT_EQ(list[1]["file"], control);
  EXPECT_EQ(list[2]["reason"],
            "has an empty '\\xFF\\xFE\\x00\\x01' chunk at byte 36 before its data chunk; the "
            "module stops reading at an empty chunk and never reaches the data");
  EXPECT_EQ(list[3]["plays"], true);

  const std::vector<std::string> lines =
      linesOf(verdicts(info({"--info", badName, control, badId, good}).out));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind(testPath("info-bad\\xFFname.wav") + ": plays", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(testPath("info-ctl\\x01\\x1B[2J.wav") + ": plays", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].find("'\\xFF\\xFE\\x00\\x01'"), lines[2].find("refused: has an empty ") + 22);
}

// A folder stands for its .wav files, sorted, and with --recursive for those below it too.
TEST(InfoTool, AFolderIsToldFileByFile) {
  const std::string folder = testPath("info-folder");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/sub");
  std::filesystem::create_directories(folder + "/empty");
  rampWav(100).writeTo(folder + "/b.wav");
  rampWav(100).writeTo(folder + "/a.WAV");
  rampWav(100).writeTo(folder + "/sub/c.wav");
  std::ofstream(folder + "/notes.txt") << "not a sample";
  const auto names = [](const ToolRun& run) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(verdicts(run.out))) {
      found.push_back(line.substr(0, line.find(": ")));
    }
    return found;
  };
  const ToolRun flat = info({"--info", folder});
  EXPECT_EQ(flat.exitCode, 0);
  EXPECT_EQ(names(flat), (std::vector<std::string>{folder + "/a.WAV", folder + "/b.wav"}));
  EXPECT_EQ(
      names(info({"--info", "--recursive", folder})),
      (std::vector<std::string>{folder + "/a.WAV", folder + "/b.wav", folder + "/sub/c.wav"}));
  const ToolRun empty = info({"--info", folder + "/empty"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out, folder +
                           "/empty: refused: is a folder that holds no .wav file "
                           "(--recursive looks in the folders in it)\n");
}

// At the host's rate: how long it plays, and a warning where the file's rate is above it.
TEST(InfoTool, AtTheHostsRateItGivesThePlayLengthAndWarnsOfAliasing) {
  const std::string high = rampWav(9600, 2, 16, 96000).writeTo(testPath("info-96k.wav"));
  const ToolRun run = info({"--info", "--rate", "44100", high});
  EXPECT_EQ(verdicts(run.out),
            high +
                ": plays: stereo, 16-bit, 96000 Hz, 9600 frames (0.100 s), no loop; at 44100 "
                "Hz it plays for 0.100 s (4410 samples); warning: the file's rate (96000 Hz) "
                "is above the host's (44100 Hz): the module does not filter, so what the file "
                "holds above 22050 Hz comes back as audible tones (aliasing)\n");
  const nlohmann::json list =
      nlohmann::json::parse(info({"--info", "--json", "--rate", "192000", high}).out);
  EXPECT_EQ(list[0]["host_rate"], 192000);
  EXPECT_EQ(list[0]["host_seconds"], 19199 / 192000.0);
  EXPECT_TRUE(list[0]["warnings"].empty());
  EXPECT_EQ(info({"--info", "--rate", "10", high}).exitCode, 2);
}

// What the module sounds at the host's rate: a render without Repeat lasts to its last
// sounding sample. Between rates whose ratio is no exact step the last step falls short of
// the end frame, and one step more would pass it.
TEST(InfoTool, ThePlayLengthAtTheHostsRateIsTheSamplesTheModuleSounds) {
  const struct {
    int32_t fileRate, frames, hostRate;
  } cases[] = {{96000, 9600, 44100}, {96000, 9600, 192000}, {8000, 1200, 44100},
               {44100, 4410, 48000}, {44100, 4410, 96000},  {192000, 19200, 96000}};
  for (const auto& c : cases) {
    const std::string name =
        "info-rate-" + std::to_string(c.fileRate) + "-" + std::to_string(c.hostRate) + ".wav";
    const std::string input = rampWav(c.frames, 1, 16, c.fileRate).writeTo(testPath(name));
    const std::string output = scratchPath(name);
    const std::string rate = std::to_string(c.hostRate);
    ASSERT_EQ(runTool({input, "-o", output, "--rate", rate, "--repeat", "off"}).exitCode, 0);
    const nlohmann::json list =
        nlohmann::json::parse(info({"--info", "--json", "--rate", rate, input}).out);
    EXPECT_EQ(list[0]["host_seconds"], readFloats(output).info.frames / double(c.hostRate)) << name;
  }
}

TEST(InfoTool, ALoopIsToldWithItsLengthKindAndSeam) {
  const Files files;
  const struct {
    std::string path;
    std::string loopLine;  // how it begins
    nlohmann::json seconds;
  } cases[] = {
      {files.looped,
       "  loop: frames 100 to 2000, 0.086 s, forward, endless; frame 2000 (the end) never "
       "sounds: play wraps on reaching it; the step at the seam is ",
       1900.0 / 22050},
      // No length and no end that play reaches: the module holds one frame.
      {loopedRamp(2205, 2000, 100, 22050).writeTo(testPath("info-loop-inverted.wav")),
       "  loop: frames 2000 to 100, its start not before its end, forward, endless", nullptr},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = linesOf(info({"--info", c.path}).out);
    ASSERT_EQ(lines.size(), 4u) << c.path;
    EXPECT_EQ(lines[1].rfind(c.loopLine, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("  left: peak ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("  right: peak ", 0), 0u) << lines[3];
    const nlohmann::json json = nlohmann::json::parse(info({"--info", "--json", c.path}).out);
    EXPECT_EQ(json[0]["loop"]["seconds"], c.seconds) << c.path;
  }
}

}  // namespace
