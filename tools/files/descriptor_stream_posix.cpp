#include "descriptor_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool DescriptorStream::Buffer::flushHeld() {
  const char* next = pbase();
  while (failure == 0 && next < pptr()) {
    const ssize_t written = ::write(fd, next, static_cast<size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) failure = written < 0 ? errno : EIO;
    next += written > 0 ? written : 0;
  }
  setp(held.data(), held.data() + held.size());
  return failure == 0;
}

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekoff(off_type offset,
                                                                     std::ios_base::seekdir from,
                                                                     std::ios_base::openmode) {
  const int whence = from == std::ios_base::beg   ? SEEK_SET
                     : from == std::ios_base::cur ? SEEK_CUR
                                                  : SEEK_END;
  if (!flushHeld()) return pos_type(off_type(-1));
  return pos_type(::lseek(fd, offset, whence));
}

DescriptorStream::DescriptorStream(int fd) : std::ostream(&buffer_) {
  buffer_.fd = fd;
  buffer_.owned = false;
}

bool DescriptorStream::open(const std::string& path, std::string& error) {
  buffer_.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (buffer_.fd < 0) error = std::strerror(errno);
  return isOpen();
}

bool DescriptorStream::close(std::string& error) {
  buffer_.flushHeld();
  if (buffer_.owned && ::close(buffer_.fd) != 0 && buffer_.failure == 0) buffer_.failure = errno;
  buffer_.fd = -1;
  if (buffer_.failure == 0) return true;
  error = failure();
  return false;
}
