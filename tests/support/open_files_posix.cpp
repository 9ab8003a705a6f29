#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "open_files.h"

// The descriptors are the entries of /proc/self/fd, each a link to what it has open.
bool heldOpenHere(const std::string& path) {
  std::error_code error;
  const auto wanted = std::filesystem::canonical(path, error);
  if (error) return false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable) == wanted) return true;
  }
  return false;
}
