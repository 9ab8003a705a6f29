// The fewest parts a host needs to drive one instance of a module library: the instance made
// through the library's export with a callback that hands every call to the host's answers,
// its pins learned from their descriptions and found by name and type, never by number, and
// its entries called through its record. Every host here is built on it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "module_abi.h"

// What a host answers the module's calls: the part of a host that is its own.
class HostAnswers {
 public:
  virtual intptr_t answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                          intptr_t pointer, float floatArg) = 0;

 protected:
  ~HostAnswers() = default;
};

class BareHost {
 public:
  static constexpr int32_t kAnyDatatype = -1;

  explicit BareHost(HostAnswers& answers) : answers_(&answers) {}
  ~BareHost() { close(); }  // closes the instance if it is still open
  BareHost(const BareHost&) = delete;
  BareHost& operator=(const BareHost&) = delete;

  enum class Made { kInstance, kNone, kNotARecord };
  // With kNone, or kNotARecord for a record without the interface's magic word, there is no
  // instance. The record's host handle is the answers' address.
  Made make(MakeModuleFn makeModule, int32_t moduleIndex);
  // The descriptions from index 0 on, while the module gives them (and no more than `most`),
  // but those that take no pin index; the texts in them are the library's.
  void learnPins(int32_t most);
  // Room for the descriptions, so that learning them allocates nothing of the host's later.
  void reservePins(size_t count) { pins_.reserve(count); }
  const std::vector<PinInfo>& pins() const { return pins_; }
  // The index of the learned pin with this name, direction and datatype, or -1.
  int32_t findPin(const char* name, int32_t direction, int32_t datatype = kAnyDatatype) const;
  // Writes the module's variable behind a pin; false for a pin without one.
  template <typename T>
  bool setVariable(int32_t pin, T value) const {
    void* variable = pin >= 0 && pin < static_cast<int32_t>(pins_.size())
                         ? pins_[static_cast<size_t>(pin)].variableAddress
                         : nullptr;
    if (variable == nullptr) return false;
    std::memcpy(variable, &value, sizeof value);  // module fields need not be aligned for T
    return true;
  }

  // Nothing without an instance; after MOD_CLOSE the instance and its record are gone.
  intptr_t dispatch(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                    float floatArg = 0.0f);
  void sendStatus(int32_t pin, int32_t status) const {
    ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
    record_->eventEntry(record_->self, &event);
  }
  // The entry the record holds now, or one the host took from it earlier.
  void process(int32_t start, int32_t count) const {
    record_->processEntry(record_->self, start, count);
  }
  void process(ProcessEntry entry, int32_t start, int32_t count) const {
    entry(record_->self, start, count);
  }
  // MOD_CLOSE's answer; 0 when there is no instance.
  intptr_t close() { return dispatch(MOD_CLOSE); }
  HostRecord* record() const { return record_; }

 private:
  HostAnswers* answers_;
  HostRecord* record_ = nullptr;
  std::vector<PinInfo> pins_;
};
