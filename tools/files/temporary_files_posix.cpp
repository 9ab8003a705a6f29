#include "temporary_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

namespace {

// The temporary files still to be completed, for a signal that ends the tool to remove:
// names in fixed storage, which the handler can read without allocating.
constexpr size_t kMostPending = 8;
constexpr size_t kLongestName = 4096;
std::array<std::array<char, kLongestName>, kMostPending> pendingNames{};
std::array<volatile std::sig_atomic_t, kMostPending> pendingUsed{};

// Every signal whose default action ends the process. Those the process already takes
// otherwise are left as they are: one ignored by whoever started the tool (nohup), or one
// a sanitizer reports a fault with. A file too large for `ulimit -f` is left to fail its
// write, which then tells its reason, rather than end the tool unexplained.
constexpr int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                           SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

extern "C" void removePendingAndEnd(int signal) {
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i] != 0) unlink(pendingNames[i].data());
  }
  // Taken again once this returns, as if never handled: the exit status tells the signal.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

template <typename Each>
void forEachEnding(Each each) {
  for (int signal : kEnding) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

const sigset_t& endingSignals() {
  static const sigset_t set = [] {
    sigset_t all;
    sigemptyset(&all);
    forEachEnding([&all](int signal) { sigaddset(&all, signal); });
    return all;
  }();
  return set;
}

}  // namespace

void takeEndingSignals() {
  static const bool installed = [] {
    struct sigaction handler {};
    handler.sa_handler = removePendingAndEnd;
    handler.sa_mask = endingSignals();  // one clean-up at a time
    forEachEnding([&handler](int signal) {
      struct sigaction before {};
      if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) return;
      if (signal == SIGXFSZ) {
        std::signal(signal, SIG_IGN);
      } else {
        sigaction(signal, &handler, nullptr);
      }
    });
    return true;
  }();
  (void)installed;
}

namespace {

// Called with signals held, so that the handler never sees a slot half written.
bool track(const std::string& name) {
  if (name.size() >= kLongestName) return false;
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i] == 0) {
      std::memcpy(pendingNames[i].data(), name.c_str(), name.size() + 1);
      pendingUsed[i] = 1;
      return true;
    }
  }
  return false;
}

}  // namespace

struct SignalsHeld::Before {
  sigset_t mask;
};

SignalsHeld::SignalsHeld() : before_(std::make_unique<Before>()) {
  sigprocmask(SIG_BLOCK, &endingSignals(), &before_->mask);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_->mask, nullptr); }

int makeTemporaryFile(std::string& name, int suffixLength, std::string& error) {
  takeEndingSignals();
  const SignalsHeld held;
  const int fd = mkstemps(name.data(), suffixLength);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (!track(name)) {
    unlink(name.c_str());
    close(fd);
    error = "too many temporary files, or a name too long to keep";
    return -1;
  }
  return fd;
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool reopensByDescriptorPath(int fd) {
  struct stat made {
  }, named{};
  return fstat(fd, &made) == 0 && stat(descriptorPath(fd).c_str(), &named) == 0 &&
         made.st_dev == named.st_dev && made.st_ino == named.st_ino;
}

bool nameTemporaryFile(int fd, std::string& name) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t kMarks = 6;  // the template's XXXXXX
  if (name.size() < kMarks) {
    errno = EINVAL;
    return false;
  }
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  const std::string from = descriptorPath(fd);
  for (int tries = 0; tries < 100; ++tries) {
    for (size_t i = name.size() - kMarks; i < name.size(); ++i) name[i] = kLetters[letter(random)];
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (track(name)) return true;
      unlink(name.c_str());
      errno = ENAMETOOLONG;
      return false;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void forgetOnSignal(const std::string& name) {
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i] != 0 && name == pendingNames[i].data()) pendingUsed[i] = 0;
  }
}

void removeTemporaryFile(const std::string& name) {
  const SignalsHeld held;
  unlink(name.c_str());
  forgetOnSignal(name);
}
