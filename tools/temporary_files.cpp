#include "temporary_files.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace {

// The temporary files still to be completed, for a signal that ends the tool to remove:
// names in fixed storage, which the handler can read without allocating.
constexpr size_t kMostPending = 8;
constexpr size_t kLongestName = 4096;
std::array<std::array<char, kLongestName>, kMostPending> pendingNames{};
std::array<volatile std::sig_atomic_t, kMostPending> pendingUsed{};

extern "C" void removePendingAndEnd(int signal) {
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i] != 0) unlink(pendingNames[i].data());
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void installHandlers() {
  static const bool installed = [] {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, removePendingAndEnd);
    return true;
  }();
  (void)installed;
}

void track(const std::string& name, bool tracked) {
  for (size_t i = 0; i < kMostPending; ++i) {
    if (tracked && pendingUsed[i] == 0 && name.size() < kLongestName) {
      std::memcpy(pendingNames[i].data(), name.c_str(), name.size() + 1);
      pendingUsed[i] = 1;
      return;
    }
    if (!tracked && pendingUsed[i] != 0 && name == pendingNames[i].data()) {
      pendingUsed[i] = 0;
      return;
    }
  }
}

}  // namespace

void removeOnSignal(const std::string& path) {
  installHandlers();
  track(path, true);
}

void forgetOnSignal(const std::string& path) { track(path, false); }
