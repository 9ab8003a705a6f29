// The tool run as its own process: a long render runs in the memory of a short one,
// far below what the render would take if it were held whole (some 800 MB for ten
// minutes), and one cut short by a signal leaves no file behind.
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

pid_t start(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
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

TEST(RenderProcess, ARenderCutShortBySignalLeavesNoFileBehind) {
  const std::string input = rampWav(44100).writeTo(scratchPath("interrupted.wav"));
  const std::string folder = scratchPath("interrupted");
  fs::remove_all(folder);
  fs::create_directory(folder);
  const pid_t child = start({QUORREL_RENDER_PATH, input, "-o", folder + "/out.wav", "--duration",
                             "3600", "--module", QUORREL_LIBRARY_PATH, "--csv", folder + "/out.csv",
                             "--plot", folder + "/out.png"});
  ASSERT_GT(child, 0);
  // The outputs' temporary files are made before the first block is rendered.
  for (int wait = 0; wait < 1000 && filesIn(folder) < 3; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(filesIn(folder), 3u);
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(filesIn(folder), 0u);
}

}  // namespace
