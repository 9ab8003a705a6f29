// A module with pin descriptions of the test's choosing that records what the base
// asks of it and which hooks run.
#pragma once

#include <string>
#include <vector>

#include "module_base.h"

// The lists grow in call order, so a test can check the sequence of hooks as well as their
// arguments. A test that wants to look at one call alone clears the list first.
class TestModule : public ModuleBase {
 public:
  using ModuleBase::ModuleBase;
  ~TestModule() override { ++destroyed; }

  bool getPinProperties(int32_t index, PinInfo* info) override {
    // Noted before the range check, so refused indexes appear in askedFor too. A refused index
    // leaves *info as it was.
    askedFor.push_back(index);
    if (index < 0 || index >= static_cast<int32_t>(descriptions.size())) return false;
    *info = descriptions[static_cast<size_t>(index)];
    return true;
  }
  // Index and status are copied out during the call, so a later change to the pin does not alter
  // what was seen.
  void onPinStatusChange(ModulePin* pin) override { seen.push_back({pin->index, pin->status}); }
  void close() override { hooks.push_back("close"); }
  void onDispatch8() override { hooks.push_back("8"); }
  void onDispatch8Index(int32_t index) override { hooks.push_back("8:" + std::to_string(index)); }
  void onEventType2(int32_t a, int32_t b, int16_t c) override {
    hooks.push_back("event2:" + std::to_string(a) + "," + std::to_string(b) + "," +
                    std::to_string(c));
  }
  void onDispatch12(int32_t value, int32_t index, void* pointer) override {
    // The pointer is written as a decimal number: value 9, index 7 and pointer 0x40 give
    // "12:9,7,64".
    hooks.push_back("12:" + std::to_string(value) + "," + std::to_string(index) + "," +
                    std::to_string(reinterpret_cast<intptr_t>(pointer)));
  }

  struct Seen {
    int32_t index;
    int32_t status;
  };
  std::vector<PinInfo> descriptions;
  std::vector<int32_t> askedFor;
  std::vector<Seen> seen;
  std::vector<std::string> hooks;
  // Static, so it can still be read once the instance is gone.
  static inline int destroyed = 0;

  HostRecord* rec() { return record(); }
  float rate() { return getSampleRate(); }
  int32_t block() { return getBlockSize(); }
};

// Calls through the record as a host would.
inline intptr_t dispatchThrough(HostRecord* record, int32_t opcode, int32_t index = 0,
                                int32_t value = 0, void* pointer = nullptr, float floatArg = 0) {
  return record->dispatcherEntry(record, opcode, index, value, pointer, floatArg);
}
