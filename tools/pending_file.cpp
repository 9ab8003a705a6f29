#include "pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "output_files.h"
#include "temporary_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPartial[] = ".partial-XXXXXX";

// The longest name a file in the folder may have.
size_t longestName(const fs::path& folder) {
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : 255;
}

// Shortened, a name is cut before a character, not inside one of UTF-8's.
std::string cutTo(const std::string& name, size_t length) {
  if (name.size() <= length) return name;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return name.substr(0, length);
}

// mkstemp makes the file for its owner alone; the output gets what the file it replaces
// had (owner and group only where the system allows), or else what a new file gets.
void takeModeAndOwner(int fd, const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) {
    // Only root may give a file away, and a group only to its member: a file of another
    // owner that the user may write is still written, then as the user's.
    const bool owned = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                       fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    (void)owned;
    fchmod(fd, old.st_mode & 0777);
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

}  // namespace

std::string temporaryNameFor(const std::string& path, size_t longest) {
  const fs::path folder = folderOf(path);
  const std::string name = fs::path(path).filename().string();
  const size_t room = longest - 1 - (sizeof kPartial - 1);
  return (folder / ("." + cutTo(name, room) + kPartial)).string();
}

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {}

PendingFile::~PendingFile() {
  if (!temporary_.empty() && !inPlace_) removeTemporaryFile(temporary_);
}

bool PendingFile::create(std::string& error) {
  if (isStreamPath(path_)) {
    inPlace_ = true;
    temporary_ = path_;
    return true;
  }
  std::error_code failed;
  // A link is kept: the file it leads to is the one replaced.
  if (fs::exists(path_, failed)) path_ = fs::canonical(path_, failed).string();
  std::string name = temporaryNameFor(path_, longestName(folderOf(path_)));
  const int fd = makeTemporaryFile(name, 0, error);
  if (fd < 0) return false;
  temporary_ = name;
  takeModeAndOwner(fd, path_);
  close(fd);
  return true;
}

bool PendingFile::keepAll(const std::vector<std::unique_ptr<PendingFile>>& files,
                          std::string& error) {
  const SignalsHeld held;
  for (const auto& file : files) {
    if (file->inPlace_) continue;
    if (std::rename(file->temporary_.c_str(), file->path_.c_str()) != 0) {
      error = file->path_ + ": cannot be put in place: " + std::strerror(errno);
      return false;
    }
    forgetOnSignal(file->temporary_);
    file->temporary_.clear();
  }
  return true;
}
