// Read access to one file, behind an interface so the WAVE reader can be fed from memory
// or made to fail in tests exactly as the system would.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

enum class SeekFrom { kBegin, kCurrent };

class File {
 public:
  virtual ~File() = default;

  // Reads up to `size` bytes at the position and advances it by what was delivered.
  // False when the system reports a failure; at or past the end it succeeds with 0 bytes.
  virtual bool read(void* dest, int32_t size, int32_t& delivered) = 0;
  // Moves the position, also beyond the end. Positions are 32-bit offsets: a move that would
  // leave 0..INT32_MAX is refused, answers -1 and leaves the position where it was.
  virtual int32_t seek(int32_t distance, SeekFrom from) = 0;
  virtual int32_t position() const = 0;
  // The size the file has now (another process may be writing it), or -1 if unknown.
  virtual int64_t size() = 0;
};

// Opens an existing file read-only while other processes may go on reading and writing it.
// Null when it cannot be opened, or when the name is not a regular file on a disk (a folder,
// a device, a pipe), which is refused without waiting.
std::unique_ptr<File> openShared(const char* path);

// Where a relative or absolute move lands, or -1 outside the 32-bit offsets a File uses.
int32_t seekTarget(int32_t current, int32_t distance, SeekFrom from);

}  // namespace platform
