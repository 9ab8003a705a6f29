// quorrel-render --info where it meets the system: standard input and a terminal, names
// that are no printable UTF-8, folders, and the render's own length at the host's rate.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "info_run.h"
#include "render_fixture.h"
#include "test_wav.h"
#include "wav_builder.h"

namespace {

ToolRun info(const std::vector<std::string>& args, const std::string& standardInput = "") {
  return runTool(args, standardInput);
}

TEST(InfoTool, AfterADoubleDashInfoIsAFileNameForARender) {
  EXPECT_NE(info({"--", "--info"}).exitCode, 0);
}

TEST(InfoTool, ReadsAFileNamedDashFromStandardInput) {
  const InfoFiles files;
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

// A stream that does not begin as a WAVE file does is refused from its first 12 bytes, with
// the reason a saved copy would get, and nothing of it is saved: here no temporary folder is
// there to save it in. A WAVE file's beginning is saved as before, and meets the folder.
TEST(InfoTool, StandardInputThatIsNoWaveFileIsRefusedBeforeAnyOfItIsSaved) {
  const std::string missing = testPath("info-no-temporary-folder");
  std::filesystem::remove_all(missing);
  const std::string wave = contentOf(rampWav(100).writeTo(testPath("info-saved.wav")));
  const struct {
    std::string stream;
    std::string reason;
  } cases[] = {
      {std::string(100000, 'y'), "is not a WAVE file (it does not begin with RIFF and WAVE)"},
      {"words", "is not a WAVE file: it holds only 5 bytes, fewer than a WAVE header"},
      {"RIFF" + std::string(4, '\0') + "AVI " + std::string(1000, '\0'),
       "is a RIFF file of the form 'AVI ', not a WAVE file"},
      {"RF64" + std::string(4, '\xff') + "WAVE" + std::string(1000, '\0'),
       "is an RF64 file (the form of WAVE for files of 4 GiB and more), which the module does "
       "not read"},
  };
  const std::string output = testPath("info-from-stream.wav");
  const char* temporary = std::getenv("TMPDIR");
  const std::string before = temporary == nullptr ? "" : temporary;
  setenv("TMPDIR", missing.c_str(), 1);
  for (const auto& c : cases) {
    const ToolRun checked = info({"--info", "-"}, c.stream);
    EXPECT_EQ(checked.exitCode, 1) << c.reason;
    EXPECT_EQ(checked.out.rfind("-: refused: " + c.reason + "\n", 0), 0u) << checked.out;
    const ToolRun rendered = info({"-", "-o", output}, c.stream);
    EXPECT_EQ(rendered.exitCode, 1) << c.reason;
    // With the lines under it that --info gives, such as the one that converts RF64.
    EXPECT_EQ(rendered.err, "quorrel-render: error: standard input: " +
                                checked.out.substr(std::string("-: refused: ").size()));
  }
  const std::string folderMissing = "cannot be saved: the temporary folder is not there";
  EXPECT_NE(info({"--info", "-"}, wave).out.find(folderMissing), std::string::npos);
  EXPECT_NE(info({"-", "-o", output}, wave).err.find(folderMissing), std::string::npos);
  if (temporary == nullptr) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", before.c_str(), 1);
  }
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

// A render warns of aliasing as --info --rate does, by the same words, where the file's rate
// or its highest pitch takes what it holds above half the host's rate. A pitch the module
// ignores counts for nothing; a ramp to one reaches just under 10 V; the pitch at rest counts
// before a timeline's first point.
TEST(InfoTool, ARenderWarnsOfAliasingAsInfoDoesAtTheFilesHighestPitch) {
  const std::string high = rampWav(960, 2, 16, 96000).writeTo(testPath("alias-96k.wav"));
  const std::string cd = rampWav(441, 2, 16, 44100).writeTo(testPath("alias-44k.wav"));
  const std::string low = rampWav(220, 2, 16, 22050).writeTo(testPath("alias-22k.wav"));
  const std::string tail = ": the module does not filter, so what the file holds above ";
  const auto pitched = [&](const char* rate, const char* pitch, const char* as, const char* above) {
    return std::string("the file's rate (") + rate + " Hz), at its highest pitch (" + pitch +
           " st), plays as " + as + " Hz, above the host's (44100 Hz)" + tail + above +
           " Hz comes back as audible tones (aliasing)";
  };
  const nlohmann::json checked =
      nlohmann::json::parse(info({"--info", "--json", "--rate", "44100", high}).out);
  const std::string unpitched = checked[0]["warnings"][0];
  const struct {
    std::string input;
    std::vector<std::string> options;
    std::string warning;  // empty: none
  } cases[] = {
      {high, {}, unpitched},
      {high, {"--rate", "96000"}, ""},
      {high, {"--pitch", "-24st"}, ""},
      {high, {"--pitch", "0.5:-24st"}, unpitched},
      {high, {"--pitch", "-12st"}, pitched("96000", "-12", "48000", "44100")},
      {cd, {}, ""},
      {cd, {"--pitch", "0:0st,1~12st"}, pitched("44100", "+12", "88200", "11025")},
      {cd, {"--pitch", "0:-12st,1+0.1:1st,2:-1st"}, pitched("44100", "+1", "46722", "20812")},
      {cd, {"--pitch", "0:5,1~12"}, pitched("44100", "+60", "1411200", "689")},
      {cd, {"--pitch", "12"}, ""},
      {cd, {"--pitch", "0:-1st,1:12"}, ""},
      {low, {"--pitch", "12st"}, ""},
      {low, {"--pitch", "13st"}, pitched("22050", "+13", "46722", "10406")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.input, "-o", "/dev/null", "--duration", "0.01"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    const std::string told = c.options.empty() ? "" : c.options.back();
    EXPECT_EQ(run.exitCode, 0) << told << run.err;
    const std::string expected = "quorrel-render: warning: " + c.input + ": " + c.warning + "\n";
    const bool warned = run.err.find("(aliasing)") != std::string::npos;
    EXPECT_EQ(warned, !c.warning.empty()) << told << ": " << run.err;
    if (!c.warning.empty()) {
      EXPECT_NE(run.err.find(expected), std::string::npos) << told << ": " << run.err;
    }
  }
  EXPECT_EQ(unpitched, "the file's rate (96000 Hz) is above the host's (44100 Hz)" + tail +
                           "22050 Hz comes back as audible tones (aliasing)");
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

}  // namespace
