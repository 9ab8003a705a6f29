/*
 * Sets up a pin from the module's description and connects it to the module's variable. An audio
 * pin lends the module the address of its block buffer once, while a control pin has its value
 * written at binding and again at each change.
 */
#include "host_pin.h"

#include <cstring>

#include "copied_text.h"
#include "pin_values.h"

PinDescription describePin(const PinInfo& info) {
  return {copiedText(info.pinName),
          copiedText(info.defaultText),
          copiedText(info.datatypeExtra),
          info.direction,
          info.datatype,
          info.flags,
          info.variableAddress};
}

HostPin::HostPin(PinDescription pinDescription, int32_t blockSize)
    : description(std::move(pinDescription)) {
  // A control pin needs no buffer; its default is written later, by bindVariable().
  if (!isAudio()) return;
  const float resting = isAudioInput() ? signalFromVolts(description.defaultText) : 0.0f;
  buffer.assign(static_cast<size_t>(blockSize), resting);
  signal = InputSignal(resting);
  lastValue = resting;
}

void HostPin::bindVariable() {
  if (description.variable == nullptr) return;
  if (isAudio()) {
    float* address = buffer.data();
    // Copies the buffer's address, not its samples, so the buffer must not be resized afterwards.
    std::memcpy(description.variable, &address, sizeof address);
    return;
  }
  setControl(description.defaultText);
}

bool HostPin::setControl(const std::string& value) {
  if (isAudio()) return false;
  if (description.variable == nullptr) {
    // The module keeps such a value itself; a name is still the host's to resolve.
    if (description.datatype == DT_TEXT) text = value;
    return true;
  }
  // The pin's text goes along as storage for a text value, which has to outlive this call.
  return writeControlVariable(description.variable, description.datatype, value, description.extra,
                              text);
}
