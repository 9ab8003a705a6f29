// 64-bit file offsets in the 32-bit build too, so sizes past 2 GiB are seen as such.
#define _FILE_OFFSET_BITS 64

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "file_access.h"

namespace platform {
namespace {

static_assert(sizeof(off_t) == sizeof(int64_t), "every offset a File holds reaches the system");

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Each read names its offset, so a move is bookkeeping alone: a refill that reads its
  // samples one by one makes one system call for each, not a seek and a read.
  bool read(void* dest, int32_t size, int32_t& delivered) override {
    delivered = 0;
    if (size <= 0) return size == 0;
    ssize_t got;
    do {
      got = ::pread(fd_, dest, static_cast<size_t>(size), static_cast<off_t>(position_));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    delivered = static_cast<int32_t>(got);
    position_ += delivered;
    return true;
  }

  int64_t seek(int64_t distance, SeekFrom from) override {
    const int64_t target = seekTarget(position_, distance, from);
    if (target >= 0) position_ = target;
    return target;
  }

  int64_t position() const override { return position_; }

  int64_t size() override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
  }

 private:
  int fd_;
  // Where the next read starts; the system's own position is never used.
  int64_t position_ = 0;
};

// Without O_NONBLOCK a FIFO at the name blocks the open until a writer comes, and the host's
// thread with it; devices, FIFOs and folders are refused before anything reads them, and the
// regular file that is kept reads blocking again. Without O_NOCTTY a terminal at the name,
// opened only to be refused, would become the controlling terminal of a host that leads a
// session without one, and the host would be hung up with it.
int openRegular(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<File> openShared(const char* path) {
  const int fd = openRegular(path);
  if (fd < 0) return nullptr;
  std::unique_ptr<File> file(new (std::nothrow) PosixFile(fd));
  if (!file) ::close(fd);
  return file;
}

}  // namespace platform
