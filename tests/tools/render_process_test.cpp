// The tool run as its own process: a long render runs in the memory of a short one,
// far below what the render would take if it were held whole (some 800 MB for ten
// minutes), and one cut short by a signal leaves no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "render_fixture.h"
#include "test_wav.h"

extern char** environ;

namespace {

constexpr long kMostKilobytes = 50 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's own bookkeeping is what it would measure
#else
constexpr bool kSanitized = false;
#endif

namespace fs = std::filesystem;

// With `standardInput`, the child reads that file as its standard input and keeps its
// temporary files in `temporaryFolder`.
pid_t start(std::vector<std::string> args, const std::string& standardInput = "",
            const std::string& temporaryFolder = "") {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string tmpdir = "TMPDIR=" + temporaryFolder;
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  if (!temporaryFolder.empty()) envp.push_back(tmpdir.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!standardInput.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, standardInput.c_str(), O_RDONLY, 0);
  }
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : -1;
}

// The exit status and the most memory the process held, in kilobytes.
std::pair<int, long> runAndMeasure(std::vector<std::string> args) {
  const pid_t child = start(std::move(args));
  if (child < 0) return {-1, 0};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

size_t filesIn(const std::string& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(RenderProcess, TenMinutesWithEveryOutputStayUnderFiftyMegabytes) {
  if (kSanitized) GTEST_SKIP() << "measured in the plain build";
  const std::string input = rampWav(44100).writeTo(scratchPath("memory.wav"));
  const auto [status, kilobytes] =
      runAndMeasure({QUORREL_RENDER_PATH, input, "-o", "/dev/null", "--duration", "600", "--module",
                     QUORREL_LIBRARY_PATH, "--plot", scratchPath("memory.png"), "--csv",
                     scratchPath("memory.csv"), "--csv-every", "44100", "--pitch", "0:5,599~6"});
  ASSERT_EQ(status, 0);
  EXPECT_LT(kilobytes, kMostKilobytes);
}

// The outputs' temporary files and standard input's copy, all made before the first
// block is rendered, go with the signal.
TEST(RenderProcess, ARenderCutShortBySignalLeavesNoFileBehind) {
  const std::string input = rampWav(44100).writeTo(scratchPath("interrupted.wav"));
  const std::string folder = scratchPath("interrupted");
  fs::remove_all(folder);
  fs::create_directory(folder);
  const std::string temporary = folder + "/tmp";
  fs::create_directory(temporary);
  const pid_t child =
      start({QUORREL_RENDER_PATH, "-", "-o", folder + "/out.wav", "--duration", "3600", "--module",
             QUORREL_LIBRARY_PATH, "--csv", folder + "/out.csv", "--plot", folder + "/out.png"},
            input, temporary);
  ASSERT_GT(child, 0);
  auto made = [&] { return filesIn(folder) - 1 + filesIn(temporary); };
  for (int wait = 0; wait < 1000 && made() < 4; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(made(), 4u);
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(filesIn(folder), 1u);  // the temporary folder alone
  EXPECT_EQ(filesIn(temporary), 0u);
}

}  // namespace
