// A terminal named as the file is refused like any device, and opening it to find that out
// must not make it the controlling terminal of a host that has none: such a host would be
// sent SIGHUP when the terminal hangs up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "file_access.h"

namespace {

// Runs in a child that leads a new session, so it starts without a controlling terminal.
// Exit codes: 0 refused and still no terminal, 1 no terminal to try, 2 not refused,
// 3 the terminal became the session's.
int openTerminalAsSessionLeader() {
  if (::setsid() < 0) return 1;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 1;
  const char* name = ::ptsname(master);
  if (name == nullptr) return 1;
  if (platform::openShared(name) != nullptr) return 2;
  const int controlling = ::open("/dev/tty", O_RDWR | O_NOCTTY);
  return controlling < 0 ? 0 : 3;
}

TEST(TerminalName, IsRefusedWithoutBecomingTheControllingTerminal) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(openTerminalAsSessionLeader());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "no pseudo-terminal on this machine";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
