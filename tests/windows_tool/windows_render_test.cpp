// quorrel-render.exe renders as a Windows user runs it, and keeps the user's files the Windows
// way: what it reads or runs is known by its file id whatever the name, a read-only file is
// refused, and an output that cannot be put in place leaves every file as it was, with no
// temporary file behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "test_wav.h"
#include "unpacked_tool.h"

namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// The tool unpacked beside the module, and a folder of the user's files: the input and an
// output from an earlier render, both in names of the ANSI code page.
class WindowsRender : public testing::Test {
 protected:
  void SetUp() override {
    if (ansiName(L"").empty()) GTEST_SKIP() << "the ANSI code page has no e acute or euro sign";
    folder = scratch(ansiName(L"renders"));
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const std::string& name : namesIn(folder)) {
      const std::string path = folder + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
    input = loopedRamp(4410, 100, 4000).writeTo(folder + "\\" + ansiName(L"in") + ".wav");
    earlier = writeText(folder + "\\earlier.wav", "the user's own file");
  }

  ProgramRun render(std::vector<std::string> args) const {
    args.insert(args.begin(), input);
    args.insert(args.end(), {"--duration", "0.05"});
    return runProgram(unpacked.tool, args);
  }

  std::vector<std::string> userFiles(std::vector<std::string> more = {}) const {
    more.insert(more.end(), {ansiName(L"in") + ".wav", "earlier.wav"});
    std::sort(more.begin(), more.end());
    return more;
  }

  const Unpacked unpacked{ansiName(L"render tool"), true};
  std::string folder;
  std::string input;
  std::string earlier;
};

TEST_F(WindowsRender, ReplacesAnOutputAndLeavesNoTemporaryFile) {
  const ProgramRun run = render({"-o", earlier, "--csv", folder + "\\new.csv", "--format", "16"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(bytesOf(earlier).substr(0, 4), "RIFF");
  EXPECT_EQ(bytesOf(folder + "\\new.csv").substr(0, 7), "sample,");
  EXPECT_EQ(namesIn(folder), userFiles({"new.csv"}));
}

TEST_F(WindowsRender, RefusesAnOutputThatIsAFileItReadsOrRunsByAnyName) {
  const std::string link = folder + "\\link.wav";
  const std::string upper = folder + "\\" + encoded(L"IN CAF\u00c9 \u20ac.WAV", CP_ACP);
  struct Case {
    std::string linkTo;  // made a hard link of link.wav first, when not empty
    std::vector<std::string> outputs;
    std::string says;
  };
  const Case cases[] = {
      {"", {"-o", upper}, "-o names the input file"},
      {"", {"-o", folder + "\\.\\sub\\..\\" + ansiName(L"in") + ".wav"}, "-o names the input file"},
      {"", {"-o", "new.wav", "--csv", input}, "--csv names the input file"},
      {input, {"-o", link}, "-o names the input file"},
      {unpacked.folder + "\\quorrel.dll", {"-o", link}, "-o names the module library"},
      {unpacked.tool, {"-o", link}, "-o names the program of quorrel-render itself"},
      {earlier, {"-o", earlier, "--csv", link}, "named by both -o and --csv"},
  };
  for (const Case& c : cases) {
    DeleteFileA(link.c_str());
    if (!c.linkTo.empty()) {
      ASSERT_TRUE(CreateHardLinkA(link.c_str(), c.linkTo.c_str(), nullptr));
    }
    const std::string before = bytesOf(c.linkTo.empty() ? input : c.linkTo);
    const ProgramRun run = render(c.outputs);
    EXPECT_EQ(run.exitCode, 1) << c.outputs[1];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(bytesOf(c.linkTo.empty() ? input : c.linkTo), before) << c.outputs[1];
  }
  DeleteFileA(link.c_str());
  EXPECT_EQ(namesIn(folder), userFiles());
}

TEST_F(WindowsRender, RefusesAReadOnlyOutputAndKeepsIt) {
  for (const std::string option : {"-o", "--csv"}) {
    ASSERT_TRUE(SetFileAttributesA(earlier.c_str(), FILE_ATTRIBUTE_READONLY));
    const ProgramRun run = render(
        option == "-o" ? std::vector<std::string>{"-o", earlier}
                       : std::vector<std::string>{"-o", folder + "\\new.wav", "--csv", earlier});
    SetFileAttributesA(earlier.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_NE(run.err.find(earlier + ": Permission denied: the file is read-only; clear its "
                                     "read-only attribute (attrib -r) or name another file"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(bytesOf(earlier), "the user's own file");
    EXPECT_EQ(namesIn(folder), userFiles());
  }
}

// Refused before anything is rendered, where Windows would refuse the file, or its temporary
// file beside it, only once the render is done.
TEST_F(WindowsRender, RefusesANameTooLongBeforeRendering) {
  const std::string deep = folder + "\\" + std::string(100, 'd') + "\\";
  CreateDirectoryA(deep.c_str(), nullptr);
  struct Case {
    std::string output;
    std::string says;
  };
  const Case cases[] = {
      {folder + "\\" + std::string(252, 'n') + ".wav",
       "the file's name has 256 characters, more than the 255 a folder takes"},
      {deep + std::string(250 - deep.size(), 'f') + ".wav", "more than the 243 Windows takes"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = render({"-o", c.output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  RemoveDirectoryA(deep.c_str());
  EXPECT_EQ(namesIn(folder), userFiles());
}

// Another program holds the file open, sharing no deleting: it cannot be renamed over. The
// outputs are put in place all or none, so the one already in place is taken back.
TEST_F(WindowsRender, AnOutputThatCannotBePutInPlaceLeavesEveryFileAsItWas) {
  const HANDLE held = CreateFileA(earlier.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ProgramRun run = render({"-o", folder + "\\fresh.wav", "--csv", earlier});
  CloseHandle(held);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(earlier + ": cannot be put in place: "), std::string::npos) << run.err;
  EXPECT_EQ(bytesOf(earlier), "the user's own file");
  EXPECT_EQ(namesIn(folder), userFiles());
}

// A file under an output's temporary name that no render holds is what one ended from
// outside (Task Manager) left: the next render of that output names it. One that a render
// holds open is not named.
TEST_F(WindowsRender, NamesWhatARenderEndedFromOutsideLeftBehind) {
  const std::string left = writeText(folder + "\\.earlier.wav.partial-Ab3dE9", "cut off");
  const std::string held = writeText(folder + "\\.earlier.wav.partial-Zz9yX8", "rendering");
  const HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const ProgramRun run = render({"-o", earlier});
  CloseHandle(holder);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: " + earlier + ": " + left +
                         " is what a render of it that was cut off left behind; remove it"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find(held), std::string::npos) << run.err;
  EXPECT_EQ(bytesOf(left), "cut off");
}

}  // namespace
