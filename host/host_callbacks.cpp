// The host's side of the module's callback: every opcode the module sends, answered.
#include "file_name_resolver.h"
#include "host_instance.h"

// An opcode without a case is still traced and gets 0, the same answer as the cases that only take
// note of something.
intptr_t HostInstance::answer(int32_t opcode, int32_t index, int32_t value, intptr_t pointer,
                              float floatArg) {
  const bool keep = settings_.keepHistory;
  if (keep) trace_.push_back({opcode, index, value, pointer, floatArg});
  switch (opcode) {
    case HOST_GET_PIN_COUNT:
      return pinCount_;
    case HOST_GET_PIN_BUFFER:
      return validPin(index) ? reinterpret_cast<intptr_t>(pins_[index].bufferAddress()) : 0;
    case HOST_GET_SAMPLE_CLOCK:
      // clock_ is the block's first sample and offset_ the position inside it: a call made while
      // the stretch from 256 on runs, in the block that starts at 1024, is told 1280.
      return static_cast<int32_t>(clock_ + offset_);
    case HOST_SET_PIN_STATUS:
      if (keep) statusReports_.push_back({index, value, pointer});
      return 0;
    case HOST_PROCESS_CHANGED:
      // Without a record there is nothing to read yet; start() takes the entry once the record is
      // made.
      if (record() != nullptr) process_ = record()->processEntry;
      return 0;
    case HOST_SLEEP:
      if (keep) sleepClocks_.push_back(clock_ + offset_);
      // With keepCallingWhenAsleep the flag stays false, so runProcess() goes on calling the
      // module.
      asleep_ = !settings_.keepCallingWhenAsleep;
      return 0;
    case HOST_RESOLVE_FILENAME: {
      const std::string name = validPin(index) ? pins_[index].text : std::string();
      copyTerminated(resolveFileName(settings_.baseFolder, name), reinterpret_cast<char*>(pointer),
                     value);
      return 0;
    }
    default:
      return 0;
  }
}
