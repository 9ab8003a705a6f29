// quorrel-render.exe as a Windows user runs it: unpacked into a folder of its own with the
// module DLL beside it, on files and in folders whose names hold letters of the ANSI code
// page beyond ASCII (the euro sign is one where the code page is not Latin-1), and on names
// with letters it lacks, which the module cannot be given.
#include <gtest/gtest.h>
#include <windows.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "child_process.h"
#include "test_wav.h"
#include "unpacked_tool.h"

namespace {

std::wstring wideOf(const std::string& ansi) {
  wchar_t text[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, text, MAX_PATH);
  return text;
}

// True where the ANSI code page has neither an omega nor a snowman, as the names outside it
// that the tests use need; a look-alike (O for the omega) is no character of it.
bool lacksOutsideNames() {
  for (const wchar_t* letter : {L"\u03a9", L"\u2603"}) {
    BOOL lossy = FALSE;
    char text[8] = {};
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, letter, -1, text, sizeof text, nullptr,
                        &lossy);
    if (!lossy) return false;
  }
  return true;
}

void writeWide(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// The lines that name a file; those below them, indented, tell more of it.
std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != ' ') found.push_back(line);
  }
  return found;
}

class WindowsTool : public testing::Test {
 protected:
  void SetUp() override {
    if (ansiName(L"").empty()) GTEST_SKIP() << "the ANSI code page has no e acute or euro sign";
  }
};

TEST_F(WindowsTool, VersionNamesTheModuleDllBesideIt) {
  const Unpacked unpacked(ansiName(L"unpacked"), true);
  const ProgramRun run = runProgram(unpacked.tool, {"--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "quorrel-render 1.1.2\nmodule: NQ Quorrel V1.1.2 (" + unpacked.folder +
                         "\\quorrel.dll)\n");

  const Unpacked alone(ansiName(L"alone"), false);
  const ProgramRun none = runProgram(alone.tool, {"--version"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(
      none.out.rfind("quorrel-render 1.1.2\nmodule: none (" + alone.folder + "\\quorrel.dll: ", 0),
      0u)
      << none.out;
  EXPECT_EQ(none.out.find("quorrel.dll", none.out.find("quorrel.dll") + 1), std::string::npos)
      << "the library is named once: " << none.out;
  // Named with --module, a library that does not load fails the run.
  const ProgramRun named =
      runProgram(alone.tool, {"--version", "--module", alone.folder + "\\quorrel.dll"});
  EXPECT_EQ(named.exitCode, 1) << named.out;
  EXPECT_EQ(named.out.rfind("quorrel-render 1.1.2\nmodule: none (", 0), 0u) << named.out;
}

struct InfoFiles {
  Unpacked unpacked{"info", true};
  std::string plays =
      loopedRamp(2205, 100, 2000, 22050).writeTo(scratch(ansiName(L"loop") + ".wav"));
  std::string oneFrame = rampWav(1).writeTo(testPath("one frame.wav"));
  std::string missing = scratch(ansiName(L"missing") + ".wav");
  // Two files alone in a folder, for a wildcard to find.
  std::string wildcard = [] {
    const std::string folder = scratch(ansiName(L"wildcard"));
    CreateDirectoryA(folder.c_str(), nullptr);
    rampWav(100).writeTo(folder + "\\b.wav");
    rampWav(1).writeTo(folder + "\\a.wav");
    return folder + "\\*.wav";
  }();
};

TEST_F(WindowsTool, InfoTellsOfEachFileAndExitsWithWhetherAllPlay) {
  const InfoFiles files;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> starts;  // of the lines that name a file, in the code page
  };
  const std::string& plays = files.plays;
  const std::string folder = files.wildcard.substr(0, files.wildcard.rfind('\\'));
  const Case cases[] = {
      {{"--info", files.plays}, 0, {plays + ": plays: stereo, 16-bit, 22050 Hz, 2205 frames"}},
      {{files.oneFrame, "--info", files.missing, files.plays},
       1,
       {files.oneFrame + ": refused: ", files.missing + ": refused: ", plays + ": plays: "}},
      {{"--info", "-"}, 1, {"-: refused: "}},
      {{"--info", files.wildcard}, 1, {folder + "\\a.wav: refused: ", folder + "\\b.wav: plays: "}},
      {{"--info", folder}, 1, {folder + "\\a.wav: refused: ", folder + "\\b.wav: plays: "}},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(files.unpacked.tool, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << run.err;
    const std::vector<std::string> printed = fileLines(run.out);
    ASSERT_EQ(printed.size(), c.starts.size()) << run.out;
    for (size_t i = 0; i < printed.size(); ++i) {
      EXPECT_EQ(printed[i].rfind(c.starts[i], 0), 0u) << printed[i];
    }
  }
}

// The tool and the module DLL copied into a folder whose name the code page cannot write.
std::wstring unpackedOutsideCodePage() {
  const std::wstring folder = wideOf(testFolder()) + L"\\\u03a9 tool";
  CreateDirectoryW(folder.c_str(), nullptr);
  CopyFileW(wideOf(QUORREL_RENDER_PATH).c_str(), (folder + L"\\quorrel-render.exe").c_str(), FALSE);
  CopyFileW(wideOf(QUORREL_LIBRARY_PATH).c_str(), (folder + L"\\quorrel.dll").c_str(), FALSE);
  return folder + L"\\quorrel-render.exe";
}

TEST_F(WindowsTool, WarnsOfAFileNameTheCodePageCannotCarryAndOfNoOtherArgument) {
  if (!lacksOutsideNames()) GTEST_SKIP() << "the ANSI code page has an omega or a snowman";
  const InfoFiles files;
  const std::wstring tool = wideOf(files.unpacked.tool);
  const std::wstring omegaTool = unpackedOutsideCodePage();
  const std::wstring folder = wideOf(files.unpacked.folder);
  const std::wstring plays = wideOf(files.plays);
  const std::string warning =
      "warning: the command line holds characters that the system's code page lacks";
  struct Case {
    const std::wstring& tool;
    std::vector<std::wstring> args;
    bool warns;
  };
  const Case cases[] = {
      {tool, {L"--info", folder + L"\\\u03a9mega \u4e2d.wav"}, true},
      {tool, {L"--info", plays}, false},
      // The program's own name is no file the user asked about.
      {omegaTool, {L"--info", plays}, false},
      {omegaTool, {L"--info", L"--json", L"\u03a9mega.wav"}, true},
      {tool, {L"--info", plays, L"--", L"-\u03a9.wav"}, true},
      {tool, {L"--version", L"--module", L"\u03a9.dll"}, true},
      {tool, {L"--version", L"--module=\u03a9.dll"}, true},
      // A value that names no file.
      {tool, {L"--info", L"--rate", L"4410\u03a9", plays}, false},
      {tool, {L"--info", L"--rate=4410\u03a9", plays}, false},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.tool, c.args);
    EXPECT_EQ(run.err.find(warning) != std::string::npos, c.warns)
        << encoded(c.args.back(), CP_UTF8) << ": " << run.err;
  }
}

// Names that the code page lacks a character of, made by their wide names as Explorer
// makes them, beside one that it holds, in a folder of the test's.
struct OutsideNames {
  std::string folder = scratch("outside");
  OutsideNames() {
    const std::wstring wide = wideOf(folder);
    CreateDirectoryW(wide.c_str(), nullptr);
    CreateDirectoryW((wide + L"\\\u03a9 sub").c_str(), nullptr);
    for (const wchar_t* name :
         {L"plain.wav", L"snare \u2603.wav", L"\u03a9mega.wav", L"\u03a9 sub\\kick.wav"}) {
      writeWide(wide + L"\\" + name, rampWav(100).bytes());
    }
  }
};

TEST_F(WindowsTool, ListsEachNameTheCodePageLacksAndRefusesItForThat) {
  if (!lacksOutsideNames()) GTEST_SKIP() << "the ANSI code page has an omega or a snowman";
  const Unpacked unpacked("outside names", true);
  const OutsideNames names;
  struct Name {
    std::wstring name;  // in the folder
    std::string shown;  // in the text, in the code page
  };
  const Name plain{L"plain.wav", "plain.wav"};
  const Name snare{L"snare \u2603.wav", "snare ?.wav"};
  const Name omega{L"\u03a9mega.wav", "?mega.wav"};
  const Name kick{L"\u03a9 sub\\kick.wav", "? sub\\kick.wav"};
  struct Case {
    std::vector<std::string> args;
    std::vector<Name> listed;
  };
  const std::string& folder = names.folder;
  const Case cases[] = {
      {{"--info", folder}, {plain, snare, omega}},
      {{"--info", folder + "\\*.wav"}, {plain, snare, omega}},
      {{"--info", "--recursive", folder}, {plain, snare, kick, omega}},
      // A folder that a wildcard matches stands for its .wav files.
      {{"--info", folder + "\\*"}, {plain, snare, kick, omega}},
  };
  const std::string refusal =
      ": refused: has a character in its name, or in a folder's on its "
      "path, that the system's code page lacks";
  for (const Case& c : cases) {
    const ProgramRun text = runProgram(unpacked.tool, c.args);
    EXPECT_EQ(text.exitCode, 1) << text.err;
    const std::vector<std::string> lines = fileLines(text.out);
    ASSERT_EQ(lines.size(), c.listed.size()) << text.out;
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const ProgramRun json = runProgram(unpacked.tool, args);
    EXPECT_EQ(json.exitCode, 1) << json.err;
    const nlohmann::json list = nlohmann::json::parse(json.out);
    ASSERT_EQ(list.size(), c.listed.size()) << json.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool plays = c.listed[i].name == plain.name;
      const std::string name = folder + "\\" + c.listed[i].shown;
      EXPECT_EQ(lines[i].rfind(name + (plays ? ": plays: " : refusal), 0), 0u) << lines[i];
      EXPECT_EQ(list[i]["file"], encoded(wideOf(folder) + L"\\" + c.listed[i].name, CP_UTF8));
      EXPECT_EQ(list[i]["plays"], plays);
      EXPECT_EQ(list[i].value("reason_code", ""), plays ? "" : "outside-code-page");
    }
  }
}

TEST_F(WindowsTool, JsonNamesEachFileInUtf8) {
  const InfoFiles files;
  const ProgramRun run =
      runProgram(files.unpacked.tool, {"--info", "--json", files.plays, files.missing});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const nlohmann::json list = nlohmann::json::parse(run.out);
  ASSERT_EQ(list.size(), 2u) << run.out;
  const nlohmann::json& plays = list[0];
  const std::string utf8Name = encoded(L"loop caf\u00e9 \u20ac.wav", CP_UTF8);
  const std::string file = plays["file"];
  EXPECT_EQ(file.substr(file.size() - utf8Name.size()), utf8Name);
  EXPECT_EQ(plays["plays"], true);
  EXPECT_EQ(plays["channels"], 2);
  EXPECT_EQ(plays["bits"], 16);
  EXPECT_EQ(plays["sample_rate"], 22050);
  EXPECT_EQ(plays["frames"], 2205);
  EXPECT_EQ(plays["loop"]["start"], 100);
  EXPECT_EQ(plays["loop"]["end"], 2000);
  EXPECT_EQ(list[1]["plays"], false);
  EXPECT_TRUE(list[1]["reason"].is_string());
}

TEST_F(WindowsTool, SaysWhatThisBuildLacks) {
  const Unpacked unpacked("lacks", true);
  const std::string input = rampWav(4410).writeTo(testPath("lacks.wav"));
  const std::string output = testPath("lacks out.wav");
  const std::string plot = testPath("lacks.png");
  DeleteFileA(output.c_str());
  const std::string noPictures = "this Windows build of quorrel-render draws no pictures";
  const std::string noInput = "- (standard input) is not read in this build";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool onError;  // the sentence is on standard error, not output
    std::string says;
  };
  const Case cases[] = {
      {{input, "-o", output, "--plot", plot}, 2, true, noPictures},
      {{input, "--plot", plot, "-o", output, "--csv", "-"}, 2, true, noPictures},
      {{"-", "-o", output}, 1, true, "does not read standard input; name the file instead"},
      {{"--help"}, 0, false, noInput},
      {{"--help"},
       0,
       false,
       "--plot FILE.png                 Not in this build, which draws no pictures"},
      {{"--info", "--help"}, 0, false, noInput},
      // The manual it points at is one the package holds, not a man page.
      {{"--help"}, 0, false, "The guide: USER-GUIDE.html, beside quorrel-render.exe."},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(unpacked.tool, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string& text = c.onError ? run.err : run.out;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("reads standard input"), std::string::npos) << text;
    EXPECT_EQ(text.find("cairo"), std::string::npos) << text;
    EXPECT_EQ(text.find("man1"), std::string::npos) << text;
    // Refused before anything is written.
    EXPECT_EQ(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES) << c.args[0];
    EXPECT_EQ(GetFileAttributesA(plot.c_str()), INVALID_FILE_ATTRIBUTES) << c.args[0];
  }
}

}  // namespace
