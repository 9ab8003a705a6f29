// Everything the host holds for one pin of an instance: what the module said of it,
// the buffer or value the host gives it, and the signal fed in or rendered out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input_signal.h"
#include "module_abi.h"
#include "status_deriver.h"

// A PinInfo's texts copied out, so they outlive the call that described the pin.
struct PinDescription {
  std::string name;
  std::string defaultText;
  std::string extra;  // list items, or a file name's extension
  int32_t direction = PIN_INPUT;
  int32_t datatype = DT_AUDIO;
  int32_t flags = 0;
  void* variable = nullptr;  // the module's field the host writes; null for a pin without one
};

PinDescription describePin(const PinInfo& info);

struct HostPin {
  HostPin(PinDescription pinDescription, int32_t blockSize);

  bool isAudio() const { return description.datatype == DT_AUDIO; }
  bool isAudioInput() const { return isAudio() && description.direction == PIN_INPUT; }
  bool isAudioOutput() const { return isAudio() && description.direction == PIN_OUTPUT; }
  float* bufferAddress() { return isAudio() ? buffer.data() : nullptr; }

  // Points the module's variable at the buffer, or writes the control's default.
  void bindVariable();
  // False for a pin that takes no control value.
  bool setControl(const std::string& text);

  PinDescription description;
  std::vector<float> buffer;    // one block; its address never changes
  std::string text;             // what a text pin's variable points at
  InputSignal signal;           // audio inputs: what is fed in
  StatusDeriver deriver;        // audio inputs: the statuses sent so far
  float lastValue = 0.0f;       // the pin's value on the last sample of the previous block
  std::vector<float> rendered;  // audio outputs: every sample rendered so far
};
