/*
 * Each read is numbered, clamped to the file's end and tested against the planned failure before
 * any byte is copied or the position moves.
 */
#include "file_access_memory.h"

#include <algorithm>
#include <cstring>

namespace platform {

int64_t MemoryFile::size() { return std::max(size_, static_cast<int64_t>(bytes_.size())); }

bool MemoryFile::read(void* dest, int32_t size, int32_t& delivered) {
  delivered = 0;
  // Counted ahead of the checks, so a refused or failing read uses up a number too.
  const int32_t call = readCalls_++;
  if (size < 0) return false;
  const int32_t deliverable =
      static_cast<int32_t>(std::clamp<int64_t>(this->size() - position_, 0, size));
  if (fails(call, deliverable)) return false;
  if (deliverable == 0) return true;
  // With 10 bytes held, a size of 100 and position 8, a read of 5 copies 2 bytes and zeroes 3.
  const auto held = static_cast<size_t>(
      std::clamp<int64_t>(static_cast<int64_t>(bytes_.size()) - position_, 0, deliverable));
  auto* const to = static_cast<uint8_t*>(dest);
  if (held > 0) std::memcpy(to, bytes_.data() + position_, held);
  std::memset(to + held, 0, static_cast<size_t>(deliverable) - held);
  delivered = deliverable;
  position_ += delivered;
  return true;
}

bool MemoryFile::fails(int32_t call, int32_t size) const {
  if (failFrom_ < 0 || call < failFrom_) return false;
  return failByte_ < 0 || (failByte_ >= position_ && failByte_ < position_ + int64_t{size});
}

int64_t MemoryFile::seek(int64_t distance, SeekFrom from) {
  const int64_t target = seekTarget(position_, distance, from);
  if (target >= 0) position_ = target;
  return target;
}

}  // namespace platform
