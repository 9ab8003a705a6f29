#include "pending_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "output_files.h"
#include "output_path.h"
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

// The temporary file is made for its owner alone; the output gets what the file it replaces
// had (owner and group only where the system allows), or else what a new file gets. The setgid
// bit stays only with the group it was set for.
void takeModeAndOwner(int fd, const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) {
    // Only root may give a file away, and a group only to its member: a file of another
    // owner that the user may write is still written, then as the user's.
    const bool owned = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                       fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    (void)owned;
    struct stat made {};
    const bool sameGroup = fstat(fd, &made) == 0 && made.st_gid == old.st_gid;
    fchmod(fd, old.st_mode & (sameGroup ? (S_ISGID | 0777) : 0777));
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

// The unnamed file is written through a name of its descriptor, which needs /proc: without it,
// or with another file behind that name, the file is given up for a named one.
// Whether a file under a temporary name is one no render holds: opening it neither follows a
// link nor waits on a FIFO.
bool abandoned(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat found {};
  const bool left =
      fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && flock(fd, LOCK_SH | LOCK_NB) == 0;
  close(fd);
  return left;
}

}  // namespace

std::vector<std::string> leftoversOf(const std::string& path) {
  if (isStreamPath(path)) return {};
  const OutputPath output = resolveOutputPath(path);
  std::error_code failed;
  if (!output.problem.empty()) return {};
  const std::string file = fs::exists(path, failed) ? output.resolved : path;
  const fs::path folder = folderOf(file);
  const std::string marked = fs::path(temporaryNameFor(file, longestName(folder))).filename();
  const std::string start = marked.substr(0, marked.size() - 6);  // without the XXXXXX
  std::vector<std::string> found;
  for (fs::directory_iterator entry(folder, failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = entry->path().filename().string();
    if (name.size() == marked.size() && name.compare(0, start.size(), start) == 0 &&
        abandoned(entry->path())) {
      found.push_back((folder / name).string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

int PendingFile::systemUnnamed(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

std::string temporaryNameFor(const std::string& path, size_t longest) {
  const fs::path folder = folderOf(path);
  const std::string name = fs::path(path).filename().string();
  const size_t room = longest - 1 - (sizeof kPartial - 1);
  return (folder / ("." + cutTo(name, room) + kPartial)).string();
}

PendingFile::PendingFile(std::string path, MakeUnnamed makeUnnamed)
    : path_(std::move(path)), makeUnnamed_(std::move(makeUnnamed)) {}

PendingFile::~PendingFile() {
  if (named_ && !temporary_.empty()) removeTemporaryFile(temporary_);
  if (fd_ >= 0) close(fd_);
}

bool PendingFile::create(std::string& error) {
  if (isStreamPath(path_)) {
    inPlace_ = true;
    temporary_ = path_;
    return true;
  }
  const OutputPath output = resolveOutputPath(path_);
  if (!output.problem.empty()) {
    error = output.problem;
    return false;
  }
  std::error_code failed;
  // A link is kept: the file it leads to is the one replaced.
  if (fs::exists(path_, failed)) path_ = output.resolved;
  takeEndingSignals();
  fd_ = makeUnnamed_(folderOf(path_).string());
  if (fd_ >= 0 && reopensByDescriptorPath(fd_)) {
    temporary_ = descriptorPath(fd_);
  } else {
    if (fd_ >= 0) close(fd_);
    temporary_ = temporaryNameFor(path_, longestName(folderOf(path_)));
    fd_ = makeTemporaryFile(temporary_, 0, error);
    if (fd_ < 0) {
      temporary_.clear();
      return false;
    }
    named_ = true;
  }
  flock(fd_, LOCK_EX);
  takeModeAndOwner(fd_, path_);
  return true;
}

// Named only now, with signals held, the file is left under its name only if the tool is
// killed in the moment it takes to put the outputs in place.
bool PendingFile::giveName() {
  std::string name = temporaryNameFor(path_, longestName(folderOf(path_)));
  if (!nameTemporaryFile(fd_, name)) return false;
  temporary_ = name;
  named_ = true;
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
    if ((!file->named_ && !file->giveName()) || !file->putInPlace(rename)) {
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
    file->named_ = false;
  }
  return true;
}
