#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "pending_file.h"
#include "pending_system.h"
#include "temporary_files.h"

namespace fs = std::filesystem;

const unsigned kExchange = RENAME_EXCHANGE;
const unsigned kNoReplace = RENAME_NOREPLACE;

// The longest name a file in the folder may have.
size_t longestName(const fs::path& folder) {
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : 255;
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
bool reopens(int fd) { return reopensByDescriptorPath(fd); }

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

int PendingFile::systemUnnamed(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int PendingFile::systemRename(const std::string& from, const std::string& to, unsigned flags) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

void holdFile(int fd) { flock(fd, LOCK_EX); }

void closeFile(int fd) { close(fd); }

bool nameExists(const std::string& path) {
  struct stat found {};
  return lstat(path.c_str(), &found) == 0;
}

void removeName(const std::string& path) { unlink(path.c_str()); }
