// One connection of an instance, as the host counts pins. The pin's value itself
// lives in the module variable named by its description, or in the pin's own
// storage when the description names none. A pin reaches the host through its module, so
// the operations that call it are written beside ModuleBase's, in module_base.cpp.
#pragma once

#include <cstdint>

#include "module_abi.h"

class ModuleBase;

class ModulePin {
 public:
  ModulePin() = default;
  ModulePin(const ModulePin&) = delete;
  ModulePin& operator=(const ModulePin&) = delete;
  virtual ~ModulePin() = default;

  void init(void* variableAddress, ModuleBase* owner, int32_t pinIndex, int32_t pinDatatype);
  // Gives the pin its own storage by datatype; audio pins ask the host for a buffer.
  void useOwnStorage(ModuleBase* owner, int32_t pinIndex, int32_t pinDatatype);
  // Tells the host the pin's stream status from the given clock on; keeps no copy.
  void transmitStatus(int32_t newStatus, int32_t clock) const;

  void* valueAddress = nullptr;
  ModuleBase* module = nullptr;
  int32_t index = 0;
  int32_t status = STREAM_STOP;
  int32_t datatype = 0;
  union {
    int16_t enumValue;
    uint8_t boolValue;
    int32_t intValue;
    float floatValue;
    float* buffer;
    intptr_t word = 0;
  } value;
};

// The pins of one instance: an array that carries its own length.
class PinArray {
 public:
  PinArray() = default;
  PinArray(const PinArray&) = delete;
  PinArray& operator=(const PinArray&) = delete;
  ~PinArray() { reset(); }

  // Allocates count empty pins; false (and no pins) when memory runs out.
  bool allocate(int32_t count);
  void reset();
  int32_t size() const { return count_; }
  bool empty() const { return items_ == nullptr; }
  // Null for an index outside the array.
  ModulePin* at(int32_t index) const;

 private:
  ModulePin* items_ = nullptr;
  int32_t count_ = 0;
};
