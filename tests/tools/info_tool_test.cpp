// quorrel-render --info: one line a file with the module's verdict and what it sees, JSON for
// scripts, and an exit code that says whether every file plays. Built for Windows too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "info_run.h"
#include "test_wav.h"

namespace {

// Each call passes its arguments straight to runInfo, so a test can run the tool several times and
// compare the exit code, out and err of each run on its own.
ToolRun info(const std::vector<std::string>& args) { return runInfo(args); }

// The object JSON gives of a file: a Windows path's backslashes are no JSON to paste.
nlohmann::json fileJson(const std::string& path, const std::string& fields) {
  // The fields must be one valid JSON object, since parse throws on anything else. The path is set
  // as a value afterwards, so its characters need no escaping in the literal, and key order plays
  // no part in the comparison.
  nlohmann::json object = nlohmann::json::parse(fields);
  object["file"] = path;
  return object;
}

TEST(InfoTool, TellsOneLineAFileAndExitsWithWhetherAllPlay) {
  const InfoFiles files;
  // The cut file is in the batch to show that a warning is no refusal: the exit code stays 0, and
  // the warning stands in out on the file's own line while err stays empty. It lacks 200 bytes, at
  // 4 bytes a stereo 16-bit frame, so 50 of its 100 frames are left.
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

  // The option stands after a file name here and still applies to all three. A file that plays
  // sits between two that don't, so a refusal must neither end the batch nor be forgotten in the
  // exit code.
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
  const InfoFiles files;
  const ToolRun run = info({"--info", "--json", files.looped, files.cut, files.refused});
  EXPECT_EQ(run.exitCode, 1);
  const nlohmann::json list = nlohmann::json::parse(run.out);
  // Stops the test on a wrong count, because indexing a const JSON array past its end is
  // undefined.
  ASSERT_EQ(list.size(), 3u);
  // A copy, since the fields checked by themselves are erased from it below and the parsed list is
  // const.
  nlohmann::json first = list[0];
  ASSERT_EQ(first["levels"].size(), 2u);
  EXPECT_EQ(first["levels"][1]["channel"], "right");
  EXPECT_EQ(first["levels"][0]["clipped"], 0);
  // The step depends on the ramp's samples, so only its being a number is checked; null would fail
  // here.
  EXPECT_EQ(first["loop"]["seam_step_db"].is_number(), true);
  first.erase("levels");
  first["loop"].erase("seam_step_db");
  // With those two fields gone the whole object must match, so a field added to the output or
  // dropped from it fails here. The loop's seconds are (2000 - 100) / 22050.
  EXPECT_EQ(first, fileJson(files.looped, R"({"plays": true,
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
            fileJson(files.refused, R"({"plays": false, "reason": "holds only 1 frame; )"
                                    R"(the module needs 2 or more to play", "reason_code": )"
                                    R"("one-frame", "format_tag": 1, "channels": 2, "bits": 16, )"
                                    R"("sample_rate": 44100, "block_align": 4, "warnings": []})"));
}

TEST(InfoTool, WithoutFilesOrWithAnUnknownOptionItIsAUsageError) {
  // Exit code 2 marks a wrong command line, 1 a file that is refused.
  EXPECT_EQ(info({"--info"}).exitCode, 2);
  // rfind with position 0 looks for the text at the very start alone: it gives 0 or npos, and
  // whatever follows the prefix is left unchecked.
  EXPECT_EQ(
      info({"--info"}).err.rfind("quorrel-render: error: --info: name one or more WAVE files", 0),
      0u);
  EXPECT_EQ(info({"--info", "a.wav", "-o", "b.wav"}).exitCode, 2);
  // A script's unset variable: as for a render, no line that names nothing.
  const ToolRun empty = info({"--info", "a.wav", ""});
  EXPECT_EQ(empty.exitCode, 2);
  // No line even for a.wav, which comes before the empty name: the arguments are judged before any
  // verdict is printed.
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err.rfind("quorrel-render: error: --info: an empty name names no file", 0), 0u)
      << empty.err;
}

// Of a fmt chunk that the file cuts short, the fields it holds whole are told, and no more.
TEST(InfoTool, ARefusedFileKeepsOnlyTheFormatFieldsItHolds) {
  std::vector<uint8_t> bytes = rampWav(100, 2, 16, 22050).bytes();
  // 12 bytes of RIFF header and 8 of chunk header leave 10 of the fmt chunk: tag (2), channels
  // (2), sample rate (4) and half of the byte rate. Block align and bits lie beyond the cut, so
  // the JSON must lack both.
  bytes.resize(30);
  const std::string cut = writtenBytes(testPath("info-cut-fmt.wav"), bytes);
  const nlohmann::json list = nlohmann::json::parse(info({"--info", "--json", cut}).out);
  EXPECT_EQ(list[0], fileJson(cut, R"({"plays": false,
      "reason": "is cut short inside its fmt chunk: the file ends after 30 bytes, 10 bytes into a fmt chunk of 16",
      "reason_code": "fmt-cut-short", "format_tag": 1, "channels": 2, "sample_rate": 22050,
      "warnings": []})"));
}

// At the host's rate: how long it plays, and a warning where the file's rate is above it.
TEST(InfoTool, AtTheHostsRateItGivesThePlayLengthAndWarnsOfAliasing) {
  const std::string high = rampWav(9600, 2, 16, 96000).writeTo(testPath("info-96k.wav"));
  const ToolRun run = info({"--info", "--rate", "44100", high});
  // 9600 frames at 96000 Hz last 0.1 s, which is 4410 samples at 44100 Hz; the 22050 Hz in the
  // warning is half the host's rate.
  EXPECT_EQ(verdicts(run.out),
            high +
                ": plays: stereo, 16-bit, 96000 Hz, 9600 frames (0.100 s), no loop; at 44100 "
                "Hz it plays for 0.100 s (4410 samples); warning: the file's rate (96000 Hz) "
                "is above the host's (44100 Hz): the module does not filter, so what the file "
                "holds above 22050 Hz comes back as audible tones (aliasing)\n");
  const nlohmann::json list =
      nlohmann::json::parse(info({"--info", "--json", "--rate", "192000", high}).out);
  EXPECT_EQ(list[0]["host_rate"], 192000);
  // One less than the 19200 that the ratio of the rates suggests: each sample steps half a frame,
  // and from frame 0 to the last, 9599, there are 2 * 9599 + 1 = 19199 positions.
  EXPECT_EQ(list[0]["host_seconds"], 19199 / 192000.0);
  EXPECT_TRUE(list[0]["warnings"].empty());
  EXPECT_EQ(info({"--info", "--rate", "10", high}).exitCode, 2);
}

// --rate reads its value as the render's --rate does, and refuses in the render's words.
TEST(InfoTool, TheHostsRateIsReadAndRefusedAsTheRenderReadsIt) {
  const std::string file = rampWav(100).writeTo(testPath("info-rate.wav"));
  // The cases pin both limits from either side, 999 and 1000, 768000 and 768001, and show that a
  // leading plus sign is taken while a leading space is not.
  const struct {
    const char* rate;
    const char* problem;  // null: taken
  } cases[] = {
      {"abc", "--rate: 'abc' is not a whole number"},
      {" 44100", "--rate: ' 44100' is not a whole number"},
      {"44100.0", "--rate: '44100.0' is not a whole number"},
      {"0x3e8", "--rate: '0x3e8' is not a whole number"},
      {"999", "--rate: 999 is outside 1000 to 768000 Hz"},
      {"768001", "--rate: 768001 is outside 1000 to 768000 Hz"},
      {"+48000", nullptr},
      {"1000", nullptr},
      {"768000", nullptr},
  };
  for (const auto& c : cases) {
    const ToolRun run = info({"--info", "--rate", c.rate, file});
    if (c.problem == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << c.rate << ": " << run.err;
      EXPECT_NE(run.out.find(" Hz it plays for "), std::string::npos) << c.rate;
      // The checks below build a string from the problem, which must not be null there.
      continue;
    }
    EXPECT_EQ(run.exitCode, 2) << c.rate;
    EXPECT_EQ(run.out, "") << c.rate;
    EXPECT_EQ(run.err, std::string("quorrel-render: error: ") + c.problem +
                           "\nRun with --help for more information.\n");
  }
}

TEST(InfoTool, ALoopIsToldWithItsLengthKindAndSeam) {
  const InfoFiles files;
  // The seconds are held as JSON so that one field can expect a number or, for the inverted loop,
  // null.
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
    // The verdict, the loop and one line for each of the two channels; the indexes below rely on
    // this count.
    ASSERT_EQ(lines.size(), 4u) << c.path;
    EXPECT_EQ(lines[1].rfind(c.loopLine, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("  left: peak ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("  right: peak ", 0), 0u) << lines[3];
    const nlohmann::json json = nlohmann::json::parse(info({"--info", "--json", c.path}).out);
    // Compared as an unrounded double, where the text line shows 0.086 s.
    EXPECT_EQ(json[0]["loop"]["seconds"], c.seconds) << c.path;
  }
}

}  // namespace
