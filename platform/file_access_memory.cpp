#include "file_access_memory.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool MemoryFile::read(void* dest, int32_t size, int32_t& delivered) {
  delivered = 0;
  const int32_t call = readCalls_++;
  if (size < 0 || (failFrom_ >= 0 && call >= failFrom_)) return false;
  const int64_t available = static_cast<int64_t>(bytes_.size()) - position_;
  if (available <= 0) return true;
  delivered = static_cast<int32_t>(std::min<int64_t>(size, available));
  std::memcpy(dest, bytes_.data() + position_, static_cast<size_t>(delivered));
  position_ += delivered;
  return true;
}

int32_t MemoryFile::seek(int32_t distance, SeekFrom from) {
  const int32_t target = seekTarget(position_, distance, from);
  if (target >= 0) position_ = target;
  return target;
}

}  // namespace platform
