#include "file_access.h"

#include <limits>

namespace platform {

int64_t seekTarget(int64_t current, int64_t distance, SeekFrom from) {
  const int64_t base = from == SeekFrom::kBegin ? 0 : current;
  // base is 0 or more, so only a positive distance can pass the largest offset.
  if (distance > std::numeric_limits<int64_t>::max() - base) return -1;
  const int64_t target = base + distance;
  return target < 0 ? -1 : target;
}

}  // namespace platform
