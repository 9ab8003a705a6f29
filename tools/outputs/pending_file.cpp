#include "pending_file.h"

#include <fcntl.h>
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

int PendingFile::systemRename(const std::string& from, const std::string& to, unsigned flags) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

// Onto a file, an exchange, which keeps the old one under the temporary name; onto none, a
// rename that replaces nothing. Each turns to the other when the file came or went since the
// check; a file system that cannot exchange gets a plain rename.
bool PendingFile::putInPlace(const Rename& rename) {
  struct stat found {};
  bool onto = lstat(path_.c_str(), &found) == 0;
  for (int tries = 0; tries < 2; ++tries) {
    if (rename(temporary_, path_, onto ? RENAME_EXCHANGE : RENAME_NOREPLACE) == 0) {
      placed_ = onto ? Placed::Exchanged : Placed::Fresh;
      return true;
    }
    if (errno != (onto ? ENOENT : EEXIST)) break;
    onto = !onto;
  }
  placed_ = onto ? Placed::Replaced : Placed::Fresh;
  return errno == EINVAL && rename(temporary_, path_, 0) == 0;
}

void PendingFile::takeBack(const Rename& rename) {
  if (placed_ == Placed::Exchanged) rename(temporary_, path_, RENAME_EXCHANGE);
  if (placed_ == Placed::Fresh) rename(path_, temporary_, 0);
}

bool PendingFile::keepAll(const std::vector<std::unique_ptr<PendingFile>>& files,
                          std::string& error, const Rename& rename) {
  const SignalsHeld held;
  std::vector<PendingFile*> done;
  for (const auto& file : files) {
    if (file->inPlace_) continue;
    if (!file->putInPlace(rename)) {
      error = file->path_ + ": cannot be put in place: " + std::strerror(errno);
      for (auto undo = done.rbegin(); undo != done.rend(); ++undo) (*undo)->takeBack(rename);
      return false;
    }
    done.push_back(file.get());
  }
  // Only now are the files replaced gone for good.
  for (PendingFile* file : done) {
    if (file->placed_ == Placed::Exchanged) unlink(file->temporary_.c_str());
    forgetOnSignal(file->temporary_);
    file->temporary_.clear();
  }
  return true;
}
