/*
 * Serves reads from a byte vector; read and seek share one position, and read calls are counted so
 * that failures can be timed by call number.
 */
#include "file_access_memory.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool MemoryFile::read(void* dest, int32_t size, int32_t& delivered) {
  delivered = 0;
  const int32_t call = readCalls_++;
  if (size < 0) return false;
  const int64_t available = static_cast<int64_t>(bytes_.size()) - position_;
  // With 10 bytes and position 12, available is -2 and clamps to 0: a successful empty read.
  const int32_t deliverable = static_cast<int32_t>(std::clamp<int64_t>(available, 0, size));
  if (fails(call, deliverable)) return false;
  if (deliverable == 0) return true;
  delivered = deliverable;
  std::memcpy(dest, bytes_.data() + position_, static_cast<size_t>(delivered));
  position_ += delivered;
  return true;
}

bool MemoryFile::fails(int32_t call, int32_t size) const {
  if (failFrom_ < 0 || call < failFrom_) return false;
  // The range is half-open, so with a byte set an empty read does not fail.
  return failByte_ < 0 || (failByte_ >= position_ && failByte_ < position_ + int64_t{size});
}

int32_t MemoryFile::seek(int32_t distance, SeekFrom from) {
  const int32_t target = seekTarget(position_, distance, from);
  if (target >= 0) position_ = target;
  return target;
}

}  // namespace platform
