// A small module for testing the host stand-in: one pin of each datatype, outputs that
// echo what it reads, and commands that make it sleep or change its process function.
#include <cstring>

#include "module_base.h"
#include "probe_module_pins.h"

namespace {

// One pin's description, copied field by field into the host's PinInfo by getPinProperties.
struct PinRow {
  const char* name;
  int32_t direction;
  int32_t datatype;
  const char* defaultText;
  const char* extra;
  int32_t flags;
};

// The rows must stand in the order of ProbePin, because both this table and variableOf are indexed
// by pin number. A row out of place would pair a pin's datatype with another pin's variable.
const PinRow kPins[kProbePinCount] = {
    {"In A", PIN_INPUT, DT_AUDIO, "10", nullptr, 0},
    {"In B", PIN_INPUT, DT_AUDIO, "5", nullptr, 0},
    {"File", PIN_INPUT, DT_TEXT, nullptr, "wav", PIN_FLAG_FILE_NAME},
    {"Choice", PIN_INPUT, DT_ENUM, "1", "One,Two,Three", 0},
    {"Gain", PIN_INPUT, DT_FLOAT, "0.25", nullptr, 0},
    {"Steps", PIN_INPUT, DT_INT, "7", nullptr, 0},
    {"Enabled", PIN_INPUT, DT_BOOL, "1", nullptr, 0},
    {"Copy A", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Copy B", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Choice Out", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Gain Out", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Steps Out", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Enabled Out", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Name Length", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Resolved Length", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Marker", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Status A", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0},
    {"Spare", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, PIN_FLAG_REPEAT_LAST},
};

class ProbeModule : public ModuleBase {
 public:
  using ModuleBase::ModuleBase;

  bool getPinProperties(int32_t index, PinInfo* info) override {
    // An index past the last row is refused, and this check also protects the lookup in
    // variableOf, which has none.
    if (index < 0 || index >= kProbePinCount) return false;
    const PinRow& row = kPins[index];
    info->variableAddress = variableOf(index);
    info->direction = row.direction;
    info->datatype = row.datatype;
    info->pinName = row.name;
    info->defaultText = row.defaultText;
    info->datatypeExtra = row.extra;
    info->flags = row.flags;
    return true;
  }

  void onPinStatusChange(ModulePin* pin) override {
    if (pin->index != kFile) return;
    // No terminator of our own: the host must fit one within the size it is given.
    callHost(HOST_RESOLVE_FILENAME, kFile, sizeof resolved, reinterpret_cast<intptr_t>(resolved));
  }

  // The second and third commands are the two halves of a process change, writing the record and
  // telling the host, so that a test can see what each does alone. The sleep command only leaves a
  // flag, so that the request reaches the host from inside run().
  void onDispatch12(int32_t command, int32_t, void*) override {
    switch (command) {
      case kSleepInNextProcess:
        sleepRequested = true;
        break;
      case kInstallSecondQuietly:
        hostRecord.processEntry = &processSecond;
        break;
      case kAnnounceProcessChange:
        callHost(HOST_PROCESS_CHANGED);
        break;
      case kSwitchToSecond:
        setProcessFunction(&processSecond);
        break;
      default:
        break;
    }
  }

  // The record holds a plain function pointer, so this has to be static and get its object back
  // through self. It differs from processSecond only in the marker, which tells a test which one
  // the host called.
  static void QUORREL_CDECL processFirst(void* self, int32_t start, int32_t count) {
    static_cast<ProbeModule*>(self)->run(start, count, 1.0f);
  }
  static void QUORREL_CDECL processSecond(void* self, int32_t start, int32_t count) {
    static_cast<ProbeModule*>(self)->run(start, count, 2.0f);
  }

  void open() override {
    ModuleBase::open();
    setProcessFunction(&processFirst);
  }

 private:
  // Outputs kCopyA to kStatusA map to outs[0] to outs[9] in order. kSpare gets null, as it has no
  // variable and its buffer is found through the pin instead.
  void* variableOf(int32_t index) {
    void* const variables[kProbePinCount] = {
        &inA,     &inB,     &fileName, &choice,  &gain,    &steps,   &enabled, &outs[0], &outs[1],
        &outs[2], &outs[3], &outs[4],  &outs[5], &outs[6], &outs[7], &outs[8], &outs[9], nullptr};
    return variables[index];
  }

  void run(int32_t start, int32_t count, float marker) {
    if (sleepRequested) {
      // Cleared before the call, so one command gives one request. The rest of the block is still
      // written afterwards, which leaves the outputs with values to hold during the sleep.
      sleepRequested = false;
      callHost(HOST_SLEEP);
    }
    // Indexed like outs, with the first two entries unused because those outputs copy audio. The
    // values are read once per call, so a change shows at its exact sample only if the host starts
    // a new call there.
    const float echoed[] = {0.0f,
                            0.0f,
                            static_cast<float>(choice),
                            gain,
                            static_cast<float>(steps),
                            static_cast<float>(enabled),
                            fileName != nullptr ? static_cast<float>(std::strlen(fileName)) : -1.0f,
                            static_cast<float>(std::strlen(resolved)),
                            marker,
                            pins.empty() ? -1.0f : static_cast<float>(pins.at(kInA)->status)};
    // Buffers are addressed from the start of the block, not of the call: a call with start 5 and
    // count 5 touches samples 5 to 9.
    for (int32_t i = start; i < start + count; ++i) {
      outs[0][i] = inA[i];
      outs[1][i] = inB[i];
      for (int out = 2; out < 10; ++out) outs[out][i] = echoed[out];
    }
    // Runs up to the number of pins the instance really has, so further pins repeated from the
    // last description are filled as well. A pin without a buffer is skipped.
    for (int32_t pin = kSpare; pin < pins.size(); ++pin) {
      float* own = pins.at(pin)->value.buffer;
      if (own == nullptr) continue;
      for (int32_t i = start; i < start + count; ++i) own[i] = kSpareLevel;
    }
  }

  float* inA = nullptr;
  float* inB = nullptr;
  const char* fileName = nullptr;
  // The widths of these variables are part of the agreement with the host, which writes a list
  // index as 16 bits and a bool as one byte.
  int16_t choice = 0;
  float gain = 0.0f;
  int32_t steps = 0;
  uint8_t enabled = 0;
  float* outs[10] = {};
  // Starts zeroed, so its length reads as 0 until the host first resolves a file name.
  char resolved[64] = {};
  bool sleepRequested = false;
};

}  // namespace

extern "C" {

// The interface version is filled in before the index is checked, so it is there even when the
// module index is refused with 0.
int32_t QUORREL_CDECL getModuleProperties(int32_t moduleIndex, ModuleInfo* info) {
  if (info == nullptr) return 0;
  info->interfaceVersion = MODULE_INTERFACE_VERSION;
  if (moduleIndex != 0) return 0;
  info->moduleId = "probe";
  info->displayName = "Probe";
  info->aboutText = "A module for testing the host.";
  return 1;
}

// Refuses both an unknown module and an interface level other than its own. The host is given the
// record inside the new object, not the object itself.
HostRecord* QUORREL_CDECL makeModule(int32_t moduleIndex, int32_t interfaceLevel,
                                     HostCallback callback, intptr_t hostHandle) {
  if (moduleIndex != 0 || interfaceLevel != MODULE_INTERFACE_LEVEL) return nullptr;
  return (new ProbeModule(callback, hostHandle))->record();
}

}  // extern "C"
