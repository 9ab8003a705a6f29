// A name that leads to no regular file is told with what it leads to, in the system's words,
// without opening it: a FIFO would block, a device would never end.
#include "file_reason.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_wav.h"

namespace fs = std::filesystem;

namespace {

// Clears the name for mkfifo and create_symlink, which fail on one that exists. remove takes away
// a link itself, not its target, and a name that is not there is no error.
std::string fresh(const std::string& name) {
  const std::string path = testPath("reason-" + name);
  std::error_code error;
  fs::remove(path, error);
  return path;
}

TEST(FileReason, EachKindOfNameThatIsNoFileIsToldWithWhatItIs) {
  const std::string fifo = fresh("fifo.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = fresh("loop.wav");
  // A link to itself: following it never arrives, and the system gives up with the error the table
  // expects.
  fs::create_symlink(loop, loop);
  const std::string dangling = fresh("dangling.wav");
  fs::create_symlink(testPath("reason-nowhere.wav"), dangling);
  const std::string file = fresh("plain");
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // looked at.
  std::ofstream(file) << "x";
  const struct {
    std::string path;
    std::string code;
    std::string text;
  } cases[] = {
      {fifo, "not-a-file",
       "is a FIFO (a named pipe), not a file; the module reads regular files only"},
      {"/dev/zero", "not-a-file",
       "is a character device (such as /dev/zero), not a file; the module reads regular files "
       "only"},
      {loop, "unreadable", "cannot be looked at: Too many levels of symbolic links"},
      {dangling, "missing", "is a symbolic link to a file that does not exist"},
      {testPath("reason-none.wav"), "missing", "does not exist"},
      {file + "/inside.wav", "unreadable", "cannot be looked at: Not a directory"},
      {testFolder(), "folder", "is a folder, not a file"},
      {file, "", ""},
  };
  for (const auto& c : cases) {
    const PathProblem problem = pathProblem(c.path);
    // No reason at all is compared as an empty code, which is what the regular file must give.
    EXPECT_EQ(problem.reason ? reasonCode(*problem.reason) : "", c.code) << c.path;
    EXPECT_EQ(problem.text, c.text) << c.path;
  }
}

TEST(FileReason, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens a file of mode 000 all the same";
  const std::string locked = fresh("locked.wav");
  std::ofstream(locked) << "x";
  // Mode 000 bars opening the file but not removing it, which depends on its folder, so fresh can
  // clear it on the next run.
  chmod(locked.c_str(), 0);
  EXPECT_EQ(openFailure(locked), "Permission denied");
}

}  // namespace
