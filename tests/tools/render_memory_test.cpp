// A long render runs in the memory of a short one: the tool, run as its own process,
// renders ten minutes with every output and stays far below what the render would
// take if it were held whole (some 800 MB).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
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

// The exit status and the most memory the process held, in kilobytes.
std::pair<int, long> runAndMeasure(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {-1, 0};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(RenderMemory, TenMinutesWithEveryOutputStayUnderFiftyMegabytes) {
  if (kSanitized) GTEST_SKIP() << "measured in the plain build";
  const std::string input = rampWav(44100).writeTo(scratchPath("memory.wav"));
  const auto [status, kilobytes] =
      runAndMeasure({QUORREL_RENDER_PATH, input, "-o", "/dev/null", "--duration", "600", "--module",
                     QUORREL_LIBRARY_PATH, "--plot", scratchPath("memory.png"), "--csv",
                     scratchPath("memory.csv"), "--csv-every", "44100", "--pitch", "0:5,599~6"});
  ASSERT_EQ(status, 0);
  EXPECT_LT(kilobytes, kMostKilobytes);
}

}  // namespace
