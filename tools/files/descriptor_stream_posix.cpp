/*
 * Supplies the POSIX side of DescriptorStream: opening, writing, seeking and closing, with the
 * reason taken from errno.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "descriptor_calls.h"
#include "descriptor_stream.h"

int64_t writeSome(int fd, const char* bytes, size_t count) {
  for (;;) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written >= 0 || errno != EINTR) return written;
  }
}

int64_t seekTo(int fd, int64_t offset, int whence) { return ::lseek(fd, offset, whence); }

DescriptorStream::DescriptorStream(int fd) : std::ostream(&buffer_) {
  buffer_.fd = fd;
  buffer_.owned = false;
}

bool DescriptorStream::open(const std::string& path, std::string& error) {
  // An existing file is emptied; the umask narrows the mode of a new one.
  buffer_.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (buffer_.fd < 0) error = std::strerror(errno);
  return isOpen();
}

bool DescriptorStream::close(std::string& error) {
  buffer_.flushHeld();
  // Closing can report a failed write too, but an earlier failure stands. A descriptor that is not
  // owned is flushed and left open.
  if (buffer_.owned && ::close(buffer_.fd) != 0 && buffer_.failure == 0) buffer_.failure = errno;
  buffer_.fd = -1;
  if (buffer_.failure == 0) return true;
  error = failure();
  return false;
}
