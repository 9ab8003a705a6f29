// The Windows side writes through the C runtime's descriptors in binary mode, where text mode
// would put a carriage return before every byte 10 of a WAVE file. A file's bytes reach the disk
// before it is closed (FlushFileBuffers), so that one put in place after it is whole even when
// the system stops.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "descriptor_calls.h"
#include "descriptor_stream.h"
#include "system_names.h"
#include "windows_errno_win32.h"

int64_t writeSome(int fd, const char* bytes, size_t count) {
  return ::_write(fd, bytes, static_cast<unsigned>(count));
}

int64_t seekTo(int fd, int64_t offset, int whence) { return ::_lseeki64(fd, offset, whence); }

DescriptorStream::DescriptorStream(int fd) : std::ostream(&buffer_) {
  buffer_.fd = fd;
  buffer_.owned = false;
  ::_setmode(fd, _O_BINARY);
}

// Shared for deleting, so that a temporary file being written can still be removed when the
// tool is ended (temporary_files.h): the C runtime's own open shares no deleting.
bool DescriptorStream::open(const std::string& path, std::string& error) {
  const HANDLE file = CreateFileW(platform::pathOf(path).wstring().c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = std::strerror(errnoOf(GetLastError()));
    return false;
  }
  // From its start, as a device or a pipe is anyway.
  if (GetFileType(file) == FILE_TYPE_DISK && SetEndOfFile(file) == 0) {
    error = std::strerror(errnoOf(GetLastError()));
    CloseHandle(file);
    return false;
  }
  buffer_.fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (buffer_.fd < 0) {
    error = std::strerror(errno);
    CloseHandle(file);
  }
  return isOpen();
}

namespace {

// A device (NUL, a console) or a pipe has nothing to flush to a disk.
bool flushToDisk(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return GetFileType(handle) != FILE_TYPE_DISK || FlushFileBuffers(handle) != 0;
}

}  // namespace

bool DescriptorStream::close(std::string& error) {
  buffer_.flushHeld();
  if (buffer_.owned && buffer_.failure == 0 && !flushToDisk(buffer_.fd)) buffer_.failure = EIO;
  if (buffer_.owned && ::_close(buffer_.fd) != 0 && buffer_.failure == 0) buffer_.failure = errno;
  buffer_.fd = -1;
  if (buffer_.failure == 0) return true;
  error = failure();
  return false;
}
