/*
 * Works out file moves in 64 bits, so INT32_MAX plus 1 gives -1 instead of overflowing.
 */
#include "file_access.h"

#include <limits>

namespace platform {

int32_t seekTarget(int32_t current, int32_t distance, SeekFrom from) {
  const int64_t base = from == SeekFrom::kBegin ? 0 : current;
  const int64_t target = base + distance;
  if (target < 0 || target > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(target);
}

}  // namespace platform
