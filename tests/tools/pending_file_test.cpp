// The outputs of a render go into place together or not at all.
#include "pending_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "render_fixture.h"

namespace {

namespace fs = std::filesystem;

// Three outputs, as a WAVE, a CSV and a plot: the first and the last replace a file, the
// middle one is new. Each is written as an unnamed file, or, where the file system makes
// none (the parameter false), under its temporary name from the start.
class AllOrNone : public ::testing::TestWithParam<bool> {
 protected:
  const std::string folder = scratchPath("all-or-none");
  const std::vector<std::string> names = {"a.wav", "b.csv", "c.png"};

  std::string path(const std::string& name) const { return folder + "/" + name; }

  // The old files, and the new ones complete under their temporary names; then all are put in
  // place through `rename`, and what is left under a temporary name is removed.
  bool keep(const PendingFile::Rename& rename, std::string& error) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(path("a.wav")) << "old a.wav";
    std::ofstream(path("c.png")) << "old c.png";
    std::vector<std::unique_ptr<PendingFile>> files;
    for (const std::string& name : names) {
      files.push_back(GetParam() ? std::make_unique<PendingFile>(path(name))
                                 : std::make_unique<PendingFile>(path(name), refused));
      EXPECT_TRUE(files.back()->create(error)) << error;
      std::ofstream(files.back()->temporaryPath()) << "new " << name;
    }
    return PendingFile::keepAll(files, error, rename);
  }

  static int refused(const std::string&) {
    errno = EOPNOTSUPP;
    return -1;
  }

  long filesLeft() const {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  }
};

// Whichever rename fails, every file is as it was; none failing, all are new and the old
// ones gone.
TEST_P(AllOrNone, ARenameThatFailsLeavesEveryFileAsItWas) {
  for (int failing = 0; failing <= 3; ++failing) {
    int calls = 0;
    auto rename = [&](const std::string& from, const std::string& to, unsigned flags) {
      if (++calls != failing) return PendingFile::systemRename(from, to, flags);
      errno = EIO;
      return -1;
    };
    std::string error;
    EXPECT_EQ(keep(rename, error), failing == 0) << failing;
    if (failing == 0) {
      for (const std::string& name : names) EXPECT_EQ(contentOf(path(name)), "new " + name);
    } else {
      const std::string reason =
          names[failing - 1] + ": cannot be put in place: " + std::strerror(EIO);
      EXPECT_EQ(error.substr(error.size() - std::min(error.size(), reason.size())), reason);
      EXPECT_EQ(contentOf(path("a.wav")), "old a.wav") << failing;
      EXPECT_FALSE(fs::exists(path("b.csv"))) << failing;
      EXPECT_EQ(contentOf(path("c.png")), "old c.png") << failing;
    }
    EXPECT_EQ(filesLeft(), failing == 0 ? 3 : 2) << failing;
  }
}

// A file that comes or goes under an output's name between the look and the rename, as
// another program may make it, is no reason to fail: the new file takes its place.
TEST_P(AllOrNone, AFileThatComesOrGoesJustBeforeTheRenameIsReplaced) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> meddle;
  } cases[] = {
      {"b.csv", [](const std::string& at) { std::ofstream(at) << "come meanwhile"; }},
      {"a.wav", [](const std::string& at) { fs::remove(at); }},
  };
  for (const auto& c : cases) {
    bool done = false;
    auto rename = [&](const std::string& from, const std::string& to, unsigned flags) {
      if (!done && fs::path(to).filename() == c.name) c.meddle(to);
      done = done || fs::path(to).filename() == c.name;
      return PendingFile::systemRename(from, to, flags);
    };
    std::string error;
    EXPECT_TRUE(keep(rename, error)) << c.name << ": " << error;
    for (const std::string& name : names) EXPECT_EQ(contentOf(path(name)), "new " + name);
    EXPECT_EQ(filesLeft(), 3) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamed, AllOrNone, ::testing::Bool());

// Unnamed, a file being written is in no folder's list; named, it is under its temporary name.
TEST(PendingFiles, AreUnnamedWhereTheFileSystemMakesThem) {
  const std::string folder = scratchPath("unnamed");
  fs::remove_all(folder);
  fs::create_directories(folder);
  PendingFile unnamed(folder + "/a.wav");
  PendingFile named(folder + "/b.wav", [](const std::string&) {
    errno = EOPNOTSUPP;
    return -1;
  });
  std::string error;
  ASSERT_TRUE(unnamed.create(error)) << error;
  ASSERT_TRUE(named.create(error)) << error;
  std::ofstream(unnamed.temporaryPath()) << "written";
  EXPECT_EQ(contentOf(unnamed.temporaryPath()), "written");
  std::vector<std::string> listed;
  for (const auto& entry : fs::directory_iterator(folder)) listed.push_back(entry.path());
  EXPECT_EQ(listed, std::vector<std::string>{named.temporaryPath()});
}

}  // namespace
