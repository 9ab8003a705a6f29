// What a host instance keeps of its traffic with the module, for tests to read back.
#pragma once

#include <cstdint>

// One call the module made into the host, as it arrived.
struct HostCall {
  int32_t opcode;
  int32_t index;
  int32_t value;
  intptr_t pointer;
  float floatArg;
};

// An output status the module declared with HOST_SET_PIN_STATUS.
struct PinStatusReport {
  int32_t pin;
  int32_t status;
  intptr_t clock;  // the sample clock the module named, from which the status holds
};

// An EVENT_PIN_STATUS the host sent, at the sample it was due.
struct SentEvent {
  int64_t clock;
  int32_t pin;
  int32_t status;
};

// One call of the instance's process function.
struct ProcessCall {
  int64_t clock;  // the sample clock of the call's first sample
  int32_t startOffset;
  int32_t sampleCount;
};

inline bool operator==(const HostCall& a, const HostCall& b) {
  return a.opcode == b.opcode && a.index == b.index && a.value == b.value &&
         a.pointer == b.pointer && a.floatArg == b.floatArg;
}
inline bool operator==(const PinStatusReport& a, const PinStatusReport& b) {
  return a.pin == b.pin && a.status == b.status && a.clock == b.clock;
}
inline bool operator==(const SentEvent& a, const SentEvent& b) {
  return a.clock == b.clock && a.pin == b.pin && a.status == b.status;
}
inline bool operator==(const ProcessCall& a, const ProcessCall& b) {
  return a.clock == b.clock && a.startOffset == b.startOffset && a.sampleCount == b.sampleCount;
}
