// What an output's path and the file it names make the tool refuse or tell before it renders:
// a name too long for its folder, a link another user planted in a shared folder, other names
// of the file replaced, what a render cut off left; and what the replaced file keeps.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pending_file.h"
#include "render_fixture.h"
#include "test_wav.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string freshFolder(const std::string& name) {
  const std::string folder = scratchPath(name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

size_t filesIn(const std::string& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Refused with the reason before a frame is rendered, not when the file is to be put in place.
TEST(OutputPath, ANameLongerThanItsFolderTakesIsRefusedBeforeRendering) {
  const std::string input = rampWav(100).writeTo(scratchPath("for-too-long.wav"));
  const std::string folder = freshFolder("too-long");
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 0);
  const std::string name(static_cast<size_t>(longest) + 1, 'n');
  const std::string reason = "File name too long: ";
  const std::string limit = " has " + std::to_string(longest + 1) + " bytes, more than the " +
                            std::to_string(longest) + " its folder takes; name a shorter one";
  const struct {
    std::vector<std::string> outputs;
    std::string message;
  } cases[] = {
      {{"-o", folder + "/" + name},
       folder + "/" + name + ": " + reason + "the file's name" + limit},
      {{"-o", folder + "/ok.wav", "--csv", folder + "/" + name + "/out.csv"},
       folder + "/" + name + "/out.csv: " + reason + "the name of a folder in it" + limit},
      {{"-o", folder + "/ok.wav", "--plot", folder + "/" + name},
       folder + "/" + name + ": " + reason + "the file's name" + limit},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {input, "--duration", "60"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_EQ(run.err, "quorrel-render: error: " + c.message + "\n");
    EXPECT_EQ(filesIn(folder), 0u) << c.message;
  }
}

// A sticky folder anyone may write, such as /tmp, with a link in it to a file only its owner
// may read: followed only for the link's owner or the folder's, as the system's
// fs.protected_symlinks would have it; elsewhere a link is written through as before.
TEST(OutputPath, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user takes root to make";
  const std::string input = rampWav(100).writeTo(scratchPath("for-planted.wav"));
  const std::string victim = freshFolder("planted-victim");
  const std::string secret = victim + "/secret.txt";
  const passwd* nobody = getpwuid(kNobody);
  const std::string planter = nobody != nullptr ? nobody->pw_name : "user 65534";
  const std::string notFollowed = " a symbolic link of another user (" + planter +
                                  ") in a folder anyone may write, where it may have been "
                                  "planted to lead anywhere: it is not followed; name the file "
                                  "itself";
  const struct {
    mode_t mode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool throughFolder;  // the link stands for a folder on the way, not for the file
    bool refused;
  } cases[] = {
      {01777, 0, kNobody, false, true}, {01777, 0, kNobody, true, true},
      {01777, 0, 0, false, false},      {01777, kNobody, kNobody, false, false},
      {0777, 0, kNobody, false, false}, {01775, 0, kNobody, false, false},
  };
  for (const auto& c : cases) {
    const std::string shared = freshFolder("planted-shared");
    ASSERT_EQ(chmod(shared.c_str(), c.mode), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    std::ofstream(secret) << "secret";
    chmod(secret.c_str(), 0600);
    const std::string link = shared + (c.throughFolder ? "/folder" : "/out.wav");
    fs::create_symlink(c.throughFolder ? victim : secret, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    const std::string output = c.throughFolder ? link + "/secret.txt" : link;
    const ToolRun run = runTool({input, "-o", output});
    const std::string at = std::to_string(c.mode) + " " + std::to_string(c.folderOwner) + " " +
                           std::to_string(c.linkOwner) + " " + std::to_string(c.throughFolder);
    if (c.refused) {
      EXPECT_EQ(run.exitCode, 1) << at;
      EXPECT_EQ(run.err, "quorrel-render: error: " + output + ": " +
                             (c.throughFolder ? link + " is" : "is") + notFollowed + "\n")
          << at;
      EXPECT_EQ(contentOf(secret), "secret") << at;
    } else {
      EXPECT_EQ(run.exitCode, 0) << at << ": " << run.err;
      EXPECT_EQ(readFloats(secret).info.frames, 100) << at;
    }
    EXPECT_TRUE(fs::is_symlink(link)) << at;
  }
}

// Put in place by rename, the new file takes the name from the file's other names, which
// keep the old one: said before the render, and the render goes on.
TEST(OutputPath, AnOutputWithOtherNamesIsWarnedOfAndTheyKeepTheOldFile) {
  const std::string input = rampWav(100).writeTo(scratchPath("for-hard-links.wav"));
  const struct {
    int links;
    std::string told;
  } cases[] = {
      {0, ""},
      {1,
       ": has 1 other name (a hard link), which keeps the old file: the render puts its file "
       "under this name alone"},
      {2,
       ": has 2 other names (hard links), which keep the old file: the render puts its file "
       "under this name alone"},
  };
  for (const auto& c : cases) {
    const std::string folder = freshFolder("hard-links");
    const std::string output = folder + "/out.wav";
    std::ofstream(output) << "old";
    for (int i = 0; i < c.links; ++i) {
      fs::create_hard_link(output, folder + "/other" + std::to_string(i) + ".wav");
    }
    const ToolRun run = runTool({input, "-o", output});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, c.told.empty() ? "" : "quorrel-render: warning: " + output + c.told + "\n");
    EXPECT_EQ(readFloats(output).info.frames, 100) << c.links;
    for (int i = 0; i < c.links; ++i) {
      EXPECT_EQ(contentOf(folder + "/other" + std::to_string(i) + ".wav"), "old") << c.links;
    }
  }
}

// The setgid bit a user set on a file stays with it, as the rest of its mode does.
TEST(OutputPath, AReplacedFileKeepsItsSetgidBit) {
  const std::string input = rampWav(100).writeTo(scratchPath("for-setgid.wav"));
  for (const mode_t mode : {0660u, 02660u, 02770u, 02640u}) {
    const std::string output = freshFolder("setgid") + "/out.wav";
    std::ofstream(output) << "old";
    ASSERT_EQ(chmod(output.c_str(), mode), 0);
    const ToolRun run = runTool({input, "-o", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat after {};
    ASSERT_EQ(stat(output.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << mode;
  }
}

// Where the file system makes no unnamed files, the outputs are written under their marked
// temporary names; one that a render cut off left, and no render holds, is named by the next
// render of the file, which leaves it to the user. One a render is writing is not.
TEST(OutputPath, ATemporaryFileACutOffRenderLeftIsNamedByTheNextRender) {
  const std::string input = rampWav(100).writeTo(scratchPath("for-leftover.wav"));
  const std::string folder = freshFolder("leftover");
  const std::string output = folder + "/out.wav";
  const std::string left = folder + "/.out.wav.partial-Ab12Cd";
  std::ofstream(left) << "half a render";
  auto refused = [](const std::string&) {
    errno = EOPNOTSUPP;
    return -1;
  };
  PendingFile writing(output, refused);
  std::string error;
  ASSERT_TRUE(writing.create(error)) << error;
  ASSERT_EQ(fs::path(writing.temporaryPath()).parent_path(), folder);
  EXPECT_EQ(leftoversOf(output), std::vector<std::string>{left});
  const ToolRun run = runTool({input, "-o", output});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "quorrel-render: warning: " + output + ": " + left +
                         " is what a render of it that was cut off left behind; remove it\n");
  EXPECT_EQ(contentOf(left), "half a render");
  EXPECT_TRUE(fs::exists(writing.temporaryPath()));
}

}  // namespace
