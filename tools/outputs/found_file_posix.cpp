#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "found_file.h"
#include "output_files.h"

namespace fs = std::filesystem;

namespace {

FoundFile foundOf(const struct stat& found) {
  const FoundFile::Kind kind = S_ISREG(found.st_mode)   ? FoundFile::Kind::Regular
                               : S_ISDIR(found.st_mode) ? FoundFile::Kind::Folder
                                                        : FoundFile::Kind::Other;
  return {kind, true, static_cast<uint64_t>(found.st_dev), static_cast<uint64_t>(found.st_ino),
          static_cast<uint64_t>(found.st_nlink)};
}

}  // namespace

bool isSameFile(const FoundFile& a, const FoundFile& b) {
  return a.identified && b.identified && a.volume == b.volume && a.index == b.index;
}

std::optional<FoundFile> findFile(const std::string& path) {
  struct stat found {};
  if (stat(path.c_str(), &found) != 0) return std::nullopt;
  return foundOf(found);
}

std::optional<FoundFile> findOpenFile(int descriptor) {
  struct stat found {};
  if (fstat(descriptor, &found) != 0) return std::nullopt;
  return foundOf(found);
}

bool isTerminal(int descriptor) { return isatty(descriptor) == 1; }

std::string runningProgram() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).string();
}

// A link that leads nowhere would be replaced by a plain file, and the place it names
// never written: refused, as what the user meant is not clear.
std::string brokenLinkProblem(const std::string& path) {
  struct stat link {
  }, target{};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
      stat(path.c_str(), &target) == 0) {
    return "";
  }
  if (errno == ELOOP)
    return "is a loop of symbolic links (" + std::string(std::strerror(ELOOP)) + ")";
  std::error_code error;
  return "is a symbolic link to " + fs::read_symlink(path, error).string() +
         ", which does not exist; name the file itself";
}

// Replaced under the user's feet, a file the user may not write would no longer be protected:
// refused like an editor or sox refuses it. The owner's write bit counts even for root, who
// may write anything, since a file nobody may write is kept so on purpose.
std::string protectionProblem(const std::string& path) {
  struct stat found {};
  if (stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return "";
  const bool noneMayWrite = (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (!noneMayWrite && access(path.c_str(), W_OK) == 0) return "";
  return std::string(std::strerror(EACCES)) +
         (noneMayWrite ? ": the file is write-protected" : ": the file is not yours to write") +
         "; make it writable or name another file";
}
