/*
 * Carries calls both ways between a host and one module instance. The module's calls come in
 * through a free function that finds the host's answers by the handle in the record; the host's go
 * out through dispatch, which depends on record_ being set by make and cleared on close.
 */
#include "bare_host.h"

namespace {

intptr_t QUORREL_CDECL hostCallback(HostRecord* record, int32_t opcode, int32_t index,
                                    int32_t value, intptr_t pointer, float floatArg) {
  auto* answers = reinterpret_cast<HostAnswers*>(record->hostHandle);
  return answers->answer(record, opcode, index, value, pointer, floatArg);
}

// Skipped descriptions take no place in pins_, so a position there is the pin index: if
// description 1 is skipped, description 2 becomes pin 1.
bool takesPin(const PinInfo& info) {
  return (info.flags & PIN_FLAG_UNCOUNTED) == 0 || (info.flags & PIN_FLAG_COUNT_ANYWAY) != 0;
}

}  // namespace

BareHost::Made BareHost::make(MakeModuleFn makeModule, int32_t moduleIndex) {
  record_ = makeModule(moduleIndex, MODULE_INTERFACE_LEVEL, &hostCallback,
                       reinterpret_cast<intptr_t>(answers_));
  if (record_ == nullptr) return Made::kNone;
  if (record_->magic == HOST_RECORD_MAGIC) return Made::kInstance;
  record_ = nullptr;  // not a record this host can drive, not even to close it
  return Made::kNotARecord;
}

void BareHost::learnPins(int32_t most) {
  pins_.clear();
  for (int32_t index = 0; index < most; ++index) {
    PinInfo info{};
    if (dispatch(MOD_GET_PIN_PROPERTIES, index, 0, &info) == 0) break;
    if (takesPin(info)) pins_.push_back(info);
  }
}

// The first match wins; names must agree exactly, case included.
int32_t BareHost::findPin(const char* name, int32_t direction, int32_t datatype) const {
  for (size_t pin = 0; pin < pins_.size(); ++pin) {
    const PinInfo& info = pins_[pin];
    if (info.pinName != nullptr && std::strcmp(info.pinName, name) == 0 &&
        info.direction == direction && (datatype == kAnyDatatype || info.datatype == datatype)) {
      return static_cast<int32_t>(pin);
    }
  }
  return -1;
}

intptr_t BareHost::dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer,
                            float floatArg) {
  if (record_ == nullptr) return 0;
  const intptr_t answer =
      record_->dispatcherEntry(record_, opcode, index, value, pointer, floatArg);
  // Cleared only after the call, so that a second close, such as the destructor's, finds no record
  // and returns 0.
  if (opcode == MOD_CLOSE) record_ = nullptr;  // the instance and its record are gone
  return answer;
}
