#include <cstring>
#include <new>

#include "module_base.h"

void ModulePin::init(void* variableAddress, ModuleBase* owner, int32_t pinIndex,
                     int32_t pinDatatype) {
  module = owner;
  index = pinIndex;
  datatype = pinDatatype;
  status = STREAM_STOP;
  valueAddress = variableAddress;
  value.word = 0;
  if (variableAddress == nullptr) useOwnStorage(owner, pinIndex, pinDatatype);
}

void ModulePin::useOwnStorage(ModuleBase* owner, int32_t pinIndex, int32_t pinDatatype) {
  module = owner;
  index = pinIndex;
  datatype = pinDatatype;
  status = STREAM_STOP;
  value.word = 0;
  valueAddress = nullptr;
  switch (pinDatatype) {
    case DT_ENUM:
      value.enumValue = 0;
      break;
    case DT_BOOL:
      value.boolValue = 0;
      break;
    case DT_FLOAT:
    case DT_INT:
      value.intValue = 0;
      break;
    case DT_AUDIO:
      value.word = owner->callHost(HOST_GET_PIN_BUFFER, pinIndex);
      break;
    default:
      return;  // no storage for text and unknown datatypes
  }
  valueAddress = &value;
}

void ModulePin::transmitStatus(int32_t newStatus, int32_t clock) const {
  if (module != nullptr) module->callHost(HOST_SET_PIN_STATUS, index, newStatus, clock);
}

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

namespace {

bool isCounted(const PinInfo& info) {
  return (info.flags & PIN_FLAG_UNCOUNTED) == 0 || (info.flags & PIN_FLAG_COUNT_ANYWAY) != 0;
}

}  // namespace

void ModuleBase::setupPins() {
  const auto count = static_cast<int32_t>(callHost(HOST_GET_PIN_COUNT));
  pins.allocate(count);  // on failure the instance simply has no pins
  const int32_t made = pins.size();

  // First pass: one pin per counted description, while both last.
  int32_t i = 0;
  int32_t j = 0;
  PinInfo info;
  std::memset(&info, 0, sizeof info);
  if (getPinProperties(0, &info)) {
    while (i < made) {
      if (isCounted(info)) {
        pins.at(i)->init(info.variableAddress, this, i, info.datatype);
        ++i;
      }
      std::memset(&info, 0, sizeof info);
      ++j;
      if (!getPinProperties(j, &info)) break;
    }
  }

  // Second pass: the last description may stand for every further pin.
  std::memset(&info, 0, sizeof info);
  getPinProperties(j - 1, &info);
  if (!isCounted(info) || (info.flags & PIN_FLAG_REPEAT_LAST) == 0) return;
  for (; i < made; ++i) pins.at(i)->useOwnStorage(this, i, info.datatype);
}
