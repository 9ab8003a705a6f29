// What the tool says when it cannot render: the file or option named, the reason
// given, a non-zero exit, and no output written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pending_file.h"
#include "render_fixture.h"
#include "standard_input.h"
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
    std::string reason;  // with, for a file refused for its format, the line that converts it
  } cases[] = {
      {scratchPath("missing.wav"), "does not exist"},
      {testFolder(), "is a folder, not a file"},
      {writeText("text.wav", "not a sound at all, just some words"),
       "is not a WAVE file (it does not begin with RIFF and WAVE)"},
      {writeWav("eight-bit.wav", eightBit()),
       std::string("has 8-bit samples") + kPlays + "\n  convert: sox in.wav -b 16 out.wav"},
      {writeWav("three-channels.wav", threeChannels()),
       std::string("has 3 channels") + kPlays + "\n  convert: sox in.wav -c 2 out.wav"},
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
  EXPECT_EQ(run.err, lengthWarning(OTHER_MODULE_PATH) + "quorrel-render: error: " +
                         OTHER_MODULE_PATH + ": the module has no output named 'Output L'\n");
}

// Files in the scratch folder that a render left under a temporary name, of outputs
// named `outputs` (other tests render into the same folder at the same time).
std::vector<std::string> partialFiles(const std::vector<std::string>& outputs) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(testFolder())) {
    const std::string name = entry.path().filename().string();
    for (const std::string& output : outputs) {
      if (name.rfind("." + fs::path(output).filename().string() + ".partial-", 0) == 0) {
        found.push_back(name);
      }
    }
  }
  return found;
}

// Refused before anything is rendered: the input keeps its bytes and no output appears.
TEST(RenderErrors, AnOutputThatIsTheInputOrAnotherOutputOrInNoFolderIsRefused) {
  const std::string input = writeWav("kept.wav", rampWav(100));
  const std::string link = scratchPath("kept-link.wav");
  fs::remove(link);
  fs::create_hard_link(input, link);
  // Another spelling of the same place.
  auto dotted = [](const std::string& path) {
    return testFolder() + "/./" + fs::path(path).filename().string();
  };
  const std::string same = dotted(input);
  const std::string x = scratchPath("twice.wav");
  const std::string missing = testFolder() + "/no-such-folder";
  // A copy of the module, so that a render it failed to refuse breaks no other test.
  const std::string module = scratchPath("module-copy.so");
  fs::copy_file(QUORREL_LIBRARY_PATH, module, fs::copy_options::overwrite_existing);
  const std::string program = fs::read_symlink("/proc/self/exe").string();
  const std::string locked = writeText("locked.wav", "write-protected");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string dangling = scratchPath("dangling.wav");
  const std::string loop = scratchPath("loop.wav");
  const std::string loopBack = scratchPath("loop-back.wav");
  for (const std::string& link : {dangling, loop, loopBack}) fs::remove(link);
  fs::create_symlink(scratchPath("nowhere.wav"), dangling);
  fs::create_symlink(loopBack, loop);
  fs::create_symlink(loop, loopBack);
  const struct {
    std::vector<std::string> outputs;
    std::string message;
  } cases[] = {
      {{"-o", input},
       input + ": -o names the input file, which the render would overwrite; "
               "name another file"},
      {{"-o", same},
       same + ": -o names the input file, which the render would overwrite; "
              "name another file"},
      {{"-o", link},
       link + ": -o names the input file, which the render would overwrite; "
              "name another file"},
      {{"-o", scratchPath("ok.wav"), "--plot", input},
       input + ": --plot names the input file, which the render would overwrite; name another "
               "file"},
      {{"-o", x, "--plot", x}, x + ": named by both -o and --plot; give each output its own file"},
      {{"-o", x, "--csv", dotted(x)},
       dotted(x) + ": named by both -o and --csv; give each output its own file"},
      {{"-o", missing + "/out.wav"}, missing + "/out.wav: folder " + missing + " does not exist"},
      {{"-o", x, "--plot", missing + "/p.png"},
       missing + "/p.png: folder " + missing + " does not exist"},
      {{"-o", testFolder()}, testFolder() + ": is a folder, not a file"},
      // Nor a file the render loads or runs.
      {{"-o", module, "--module", module},
       module + ": -o names the module library, which the render loads; name another file"},
      {{"-o", x, "--csv", dotted(module), "--module", module},
       dotted(module) + ": --csv names the module library, which the render loads; name another "
                        "file"},
      {{"-o", program},
       program + ": -o names the program of quorrel-render itself; name another file"},
      // Nor one the user could not write in place, nor a link that leads nowhere.
      {{"-o", locked},
       locked + ": Permission denied: the file is write-protected; make it writable or name "
                "another file"},
      {{"-o", x, "--plot", dangling},
       dangling + ": is a symbolic link to " + scratchPath("nowhere.wav") +
           ", which does not exist; name the file itself"},
      {{"-o", loop}, loop + ": is a loop of symbolic links (Too many levels of symbolic links)"},
  };
  const std::string before = contentOf(input);
  for (const auto& c : cases) {
    fs::remove(x);
    std::vector<std::string> args = {input};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_EQ(run.err, "quorrel-render: error: " + c.message + "\n");
    EXPECT_EQ(contentOf(input), before) << c.message;
    EXPECT_FALSE(fs::exists(x)) << c.message;
  }
  EXPECT_EQ(contentOf(locked), "write-protected");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(scratchPath("nowhere.wav")));
}

// What the user set on the file stays with it; the owner only where the system lets the
// tool give a file away (as root).
TEST(RenderErrors, AReplacedFileKeepsItsModeAndOwner) {
  const std::string input = writeWav("for-kept-mode.wav", rampWav(100));
  const std::string output = writeText("kept-mode.wav", "an earlier render");
  fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(output.c_str(), 4321, 5432), 0);
  }
  const ToolRun run = runTool({input, "-o", output});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct stat after {};
  ASSERT_EQ(stat(output.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 0777, 0660u);
  if (root) {
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 5432u);
  }
  EXPECT_EQ(readFloats(output).info.frames, 100);
}

// The temporary name is 16 characters longer than the output's: cut short where the whole
// would pass the longest name the folder takes.
TEST(RenderErrors, OutputNamesUpToTheLongestTheFolderTakesAreWritten) {
  const std::string input = writeWav("for-long-name.wav", rampWav(100));
  for (const size_t length : {240u, 241u, 250u, 255u}) {
    const std::string prefix = fs::path(scratchPath("")).filename().string();
    const std::string name = prefix + std::string(length - prefix.size() - 4, 'n') + ".wav";
    const std::string output = testFolder() + "/" + name;
    const ToolRun run = runTool({input, "-o", output});
    EXPECT_EQ(run.exitCode, 0) << length << ": " << run.err;
    EXPECT_EQ(readFloats(output).info.frames, 100) << length;
    fs::remove(output);
  }
}

// The render fails only once the outputs are open: the file under the user's name keeps
// its old content and nothing is left under a temporary name.
TEST(RenderErrors, AFailedRenderLeavesTheUsersFilesAsTheyWere) {
  const std::string input = writeWav("for-failed-render.wav", rampWav(100));
  const std::string output = scratchPath("earlier-render.wav");
  std::ofstream(output) << "an earlier render";
  const std::vector<std::string> outputs = {output, scratchPath("failed.csv"),
                                            scratchPath("failed.png")};
  const ToolRun run = runTool({input, "-o", output, "--csv", outputs[1], "--plot", outputs[2],
                               "--module", OTHER_MODULE_PATH});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(contentOf(output), "an earlier render");
  EXPECT_FALSE(fs::exists(scratchPath("failed.csv")));
  EXPECT_FALSE(fs::exists(scratchPath("failed.png")));
  EXPECT_EQ(partialFiles(outputs), std::vector<std::string>{});
}

TEST(RenderErrors, AFinishedRenderReplacesTheFileALinkLeadsToAndKeepsTheLink) {
  const std::string input = writeWav("for-linked-output.wav", rampWav(100));
  const std::string target = scratchPath("link-target.wav");
  const std::string link = scratchPath("link.wav");
  std::ofstream(target) << "an earlier render";
  fs::remove(link);
  fs::create_symlink(target, link);
  const ToolRun run = runTool({input, "-o", link});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFloats(target).info.frames, 100);
  EXPECT_EQ(partialFiles({target, link}), std::vector<std::string>{});
}

// A full disk: a small file system of its own, filled to the last block (mounting one takes
// root; elsewhere the test is skipped).
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratchPath("full-disk");
    fs::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "no small file system to fill: " << std::strerror(errno);
    }
    mounted = true;
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  void TearDown() override {
    if (mounted) umount(folder.c_str());
  }

  std::string folder;
  bool mounted = false;
};

// The system's reason in words, for every kind of file the tool writes, and nothing left.
TEST_F(FullDisk, EveryOutputTellsTheSystemsReason) {
  const std::string input = writeWav("for-full-disk.wav", rampWav(44100));
  const std::string full = std::strerror(ENOSPC);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{input, "-o", folder + "/out.wav"}, folder + "/out.wav: " + full},
      {{input, "-o", "/dev/full"}, "/dev/full: " + full},
      {{input, "-o", "/dev/null", "--csv", folder + "/out.csv"},
       folder + "/out.csv: cannot be written: " + full},
      {{input, "-o", "/dev/null", "--plot", folder + "/out.png"}, folder + "/out.png: " + full},
      {{"-", "-o", "/dev/null"}, "standard input: cannot be saved in " + folder + ": " + full},
  };
  const char* temporary = std::getenv("TMPDIR");
  const std::string before = temporary == nullptr ? "" : temporary;
  setenv("TMPDIR", folder.c_str(), 1);
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.args, contentOf(input));
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_EQ(run.err, "quorrel-render: error: " + c.message + "\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << c.message;  // the filler alone
  }
  if (temporary == nullptr) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", before.c_str(), 1);
  }
}

// Cut short, a name loses whole characters, not part of one of UTF-8's: "é" is two bytes.
TEST(RenderErrors, AShortenedTemporaryNameEndsOnAWholeCharacter) {
  const std::string name = std::string(238, 'a') + "\xc3\xa9" + std::string(20, 'b');
  const std::string cut = fs::path(temporaryNameFor("/f/" + name, 255)).filename().string();
  EXPECT_EQ(cut, "." + std::string(238, 'a') + ".partial-XXXXXX");
  EXPECT_EQ(fs::path(temporaryNameFor("/f/short.wav", 255)).filename(),
            ".short.wav.partial-XXXXXX");
}

// An endless stream stops where the module would stop reading, and a failed write ends the
// copy at once with its reason (tested in FullDisk).
TEST(RenderErrors, StandardInputIsSavedUpToTheMostTheModuleReads) {
  const std::string stream = std::string("RIFF\x10\x27\0\0WAVE", 12) + std::string(10000 - 12, 'x');
  for (const int64_t most : {4096, 10000}) {
    std::istringstream in(stream);
    SavedInput saved;
    std::string error;
    ASSERT_TRUE(saved.save(in, error, most)) << error;
    EXPECT_EQ(fs::file_size(saved.path()), static_cast<uintmax_t>(most));
    EXPECT_EQ(saved.cut(), most < 10000) << most;
  }
  EXPECT_EQ(kMostSavedBytes, int64_t{1} << 31);
}

// An endless stream of what is no WAVE file, as `yes` gives: it hands out one byte a call and
// counts them.
class EndlessBytes : public std::streambuf {
 public:
  int64_t taken = 0;

 protected:
  int_type underflow() override {
    ++taken;
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
  }

 private:
  char byte_ = 'y';
};

// Such a stream is read no further than a WAVE header, and nothing of it is saved.
TEST(RenderErrors, StandardInputThatIsNoWaveFileIsReadNoFurtherThanItsHeader) {
  EndlessBytes bytes;
  std::istream in(&bytes);
  SavedInput saved;
  std::string error;
  EXPECT_TRUE(saved.save(in, error, int64_t{1} << 20)) << error;
  EXPECT_EQ(bytes.taken, 12);
  EXPECT_EQ(saved.path(), "");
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

// Use File Loop on a file without a loop repeats the whole file: the render says so and goes on.
TEST(RenderErrors, ASettingThatDoesNothingForTheFileIsWarnedOf) {
  const std::string input = writeWav("for-file-loop.wav", rampWav(100));
  const ToolRun run = runTool(
      {input, "-o", scratchPath("file-loop.wav"), "--use-file-loop", "on", "--duration", "0.01"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "quorrel-render: warning: " + input +
                         ": --use-file-loop on: the file stores no loop, so Repeat goes over the "
                         "whole file\n");
}

}  // namespace
