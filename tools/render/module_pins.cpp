/*
 * Builds the pins over this object's own buffers and settings, writes the options' list choices
 * and timelines into them, and then fills the fed inputs' buffers on request. fed_ points into
 * pins_, so pins_ must not grow once the constructor has filled it.
 */
#include "module_pins.h"

#include <string>

#include "playback_module.h"
#include "playback_pins.h"

ModulePins::ModulePins(const RenderOptions& options) {
  const playback::PinVariables variables{buffers_, settings_, fileName_};
  pins_.reserve(PLAYBACK_PIN_COUNT);  // a pin's text stays where its variable points
  for (int32_t index = 0; index < PLAYBACK_PIN_COUNT; ++index) {
    PinInfo info{};
    playback::describePin(index, variables, &info);
    pins_.emplace_back(describePin(info), kBlockSize);
    pins_.back().bindVariable();
  }
  // Null for a name that no input pin bears, and the loops below then pass that entry over.
  const auto inputNamed = [this](const std::string& name) -> HostPin* {
    for (HostPin& pin : pins_) {
      if (pin.description.name == name && pin.description.direction == PIN_INPUT) return &pin;
    }
    return nullptr;
  };
  for (const auto& [name, choice] : options.lists) {
    if (HostPin* pin = inputNamed(name)) pin->setControl(std::to_string(choice));
  }
  for (const auto& [name, timeline] : options.inputs) {
    HostPin* pin = inputNamed(name);
    if (pin != nullptr && pin->isAudioInput()) {
      timeline.feed(pin->signal, static_cast<float>(options.sampleRate));
      fed_.push_back(pin);
    }
  }
}

// An input fed no timeline rests at its default, which its buffer holds from the start.
const playback::BlockBuffers& ModulePins::fill(int64_t from, int32_t count) {
  for (HostPin* pin : fed_) pin->signal.fill(from, count, pin->buffer.data());
  return buffers_;
}

// Writes the sample into the first place of each fed buffer, so a block filled before must be used
// up by then.
playback::SampleInputs ModulePins::inputsAt(int64_t sample) {
  return playback::inputsAt(fill(sample, 1), 0);
}
