/*
 * Owns one instance's pins; the count is set only once allocation succeeds, so a failed allocate
 * leaves size 0 and a null array.
 */
#include "module_pin.h"

#include <new>

bool PinArray::allocate(int32_t count) {
  reset();
  if (count <= 0) return false;
  items_ = new (std::nothrow) ModulePin[static_cast<size_t>(count)];
  if (items_ == nullptr) return false;
  count_ = count;
  return true;
}

void PinArray::reset() {
  delete[] items_;  // destroys the last pin first
  items_ = nullptr;
  count_ = 0;
}

ModulePin* PinArray::at(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return &items_[index];
}
