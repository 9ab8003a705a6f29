#include <windows.h>

#include <new>

#include "file_access.h"

namespace platform {
namespace {

class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  // Each read names its offset, with all 64 bits, so a move is bookkeeping alone: a refill
  // that reads its samples one by one makes one system call for each, not a seek and a read.
  // At or past the end such a read fails with ERROR_HANDLE_EOF, which is a read of nothing.
  bool read(void* dest, int32_t size, int32_t& delivered) override {
    delivered = 0;
    if (size < 0) return false;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position_);
    at.OffsetHigh = static_cast<DWORD>(position_ >> 32);
    DWORD got = 0;
    if (!ReadFile(handle_, dest, static_cast<DWORD>(size), &got, &at)) {
      return GetLastError() == ERROR_HANDLE_EOF;
    }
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
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(handle_, &bytes)) return -1;
    return static_cast<int64_t>(bytes.QuadPart);
  }

 private:
  HANDLE handle_;
  // Where the next read starts; the system's own file pointer is never used.
  int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<File> openShared(const char* path) {
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Device names (CON, NUL, COM1, pipes) open as devices whose reads may wait for ever, a
  // console for typing; only a file on a disk is kept.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  std::unique_ptr<File> file(new (std::nothrow) Win32File(handle));
  if (!file) CloseHandle(handle);
  return file;
}

}  // namespace platform
