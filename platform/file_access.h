// Read access to one file, behind an interface so the WAVE reader can be fed from memory
// or made to fail in tests exactly as the system would.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

enum class SeekFrom { kBegin, kCurrent };

// Positions and sizes are 64-bit byte offsets on every build, so that a file past 2 or 4 GiB
// is reached and measured as it is; what a reader makes of such offsets is its own rule.
class File {
 public:
  virtual ~File() = default;

  // Reads up to `size` bytes at the position and advances it by what was delivered.
  // False when the system reports a failure; at or past the end it succeeds with 0 bytes.
  virtual bool read(void* dest, int32_t size, int32_t& delivered) = 0;
  // Moves the position, also beyond the end. A move that would land before the start or
  // past INT64_MAX is refused, answers -1 and leaves the position where it was.
  virtual int64_t seek(int64_t distance, SeekFrom from) = 0;
  virtual int64_t position() const = 0;
  // The size the file has now (another process may be writing it), or -1 if unknown.
  virtual int64_t size() = 0;
};

// Opens an existing file read-only while other processes may go on reading and writing it.
// Null when it cannot be opened, or when the name is not a regular file on a disk (a folder,
// a device, a pipe), which is refused without waiting.
std::unique_ptr<File> openShared(const char* path);

// Where a relative or absolute move from `current` (0 or more) lands, or -1 where it would
// land before the start or past INT64_MAX.
int64_t seekTarget(int64_t current, int64_t distance, SeekFrom from);

}  // namespace platform
