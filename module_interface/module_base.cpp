#include "module_base.h"

#include <cstring>

#include "fp_control.h"
#include "thread_record.h"

namespace {

// A record per thread: it describes the instance that last asked on that thread, so no
// request or close on another thread can change an answer between a host's request and its
// reading of it, and only that thread ever writes it.
void describeInRecord(ProcessFunction* function) {
  platform::threadProcessRecord() = {1, static_cast<int32_t>(sizeof *function), function, 0};
}

// A close on another thread cannot reach this thread's record; the header leaves reading it
// after such a close to no host.
void forgetInRecord(const ProcessFunction* function) {
  ProcessRecord& record = platform::threadProcessRecord();
  if (record.function == function) record.function = nullptr;
}

// The host's floating-point state stands at both entries, and may trap: our arithmetic
// there (opening, loading, what an opcode computes) runs masked, rounding as the host does.
intptr_t QUORREL_CDECL dispatcherEntry(HostRecord* record, int32_t opcode, int32_t index,
                                       int32_t value, void* pointer, float floatArg) {
  const platform::MaskedScope masked;
  ModuleBase* const module = moduleFromInstance(record->self);
  if (opcode == MOD_CLOSE) {
    // The instance is gone when the close returns, so there is nothing to leave.
    if (EntryOverlap* const overlap = module->entryOverlap()) overlap->enter(Entry::kClose);
    return module->dispatch(opcode, index, value, pointer, floatArg);
  }
  const EntryScope scope(module->entryOverlap(), Entry::kCall);
  return module->dispatch(opcode, index, value, pointer, floatArg);
}

void QUORREL_CDECL eventEntry(void* instance, ModuleEvent* event) {
  const platform::MaskedScope masked;
  ModuleBase* const module = moduleFromInstance(instance);
  const EntryScope scope(module->entryOverlap(), Entry::kCall);
  module->handleEvent(event);
}

bool isCounted(const PinInfo& info) {
  return (info.flags & PIN_FLAG_UNCOUNTED) == 0 || (info.flags & PIN_FLAG_COUNT_ANYWAY) != 0;
}

}  // namespace

void QUORREL_CDECL ModuleBase::processNone(void*, int32_t, int32_t) {}

ModuleBase::ModuleBase(HostCallback callback, intptr_t hostHandle)
    : hostCallback(callback), processFunction{&ModuleBase::processNone, {0, 0, 0}} {
  std::memset(&hostRecord, 0, sizeof hostRecord);
  hostRecord.magic = HOST_RECORD_MAGIC;
  hostRecord.recordVersion = HOST_RECORD_VERSION;
  hostRecord.hostHandle = hostHandle;
  hostRecord.self = this;
  hostRecord.dispatcherEntry = &dispatcherEntry;
  hostRecord.processEntry = &ModuleBase::processNone;
  hostRecord.eventEntry = &eventEntry;
}

ModuleBase::~ModuleBase() { forgetInRecord(&processFunction); }

void ModuleBase::onPinStatusChange(ModulePin*) {}

void ModuleBase::handleEvent(const ModuleEvent* event) {
  switch (event->type) {
    case EVENT_PIN_STATUS: {
      // A host should only name pins it counted; anything else is dropped.
      if (event->target < 0 || event->target >= pins.size()) return;
      ModulePin* pin = pins.at(static_cast<int32_t>(event->target));
      if (pin->module == nullptr) return;  // a pin no description reached
      pin->status = event->value;
      pin->module->onPinStatusChange(pin);
      if (event->value == STREAM_ONE_OFF) pin->status = STREAM_STOP;
      break;
    }
    case EVENT_FORWARD:
      onEventType2(event->word0, event->value, static_cast<int16_t>(event->word3 & 0xFFFF));
      break;
    case EVENT_CALL:
      if (event->target != 0) reinterpret_cast<CallEntry>(event->target)(this);
      break;
    default:
      break;
  }
}

intptr_t ModuleBase::dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer,
                              float floatArg) {
  switch (static_cast<uint32_t>(opcode)) {
    case MOD_OPEN:
      open();
      return 0;
    case MOD_CLOSE:
      close();
      delete this;
      return 1;
    case MOD_SET_SAMPLE_RATE:
      setSampleRate(floatArg);
      return 0;
    case MOD_SET_BLOCK_SIZE:
      setBlockSize(value);
      return 0;
    case MOD_GET_PIN_PROPERTIES:
      return getPinProperties(index, static_cast<PinInfo*>(pointer)) ? 1 : 0;
    case MOD_HOOK_8:
      onDispatch8();
      if (index > 0) onDispatch8Index(index);
      return 0;
    case MOD_HOOK_12:
      onDispatch12(value, index, pointer);
      return 0;
    case MOD_GET_PROCESS_RECORD:
      describeInRecord(&processFunction);
      return reinterpret_cast<intptr_t>(&platform::threadProcessRecord());
    default:
      return 0;
  }
}

// A second open of the same instance does nothing, even when the first made no pins: the
// host is not asked for a count again.
void ModuleBase::open() {
  if (baseOpened) return;
  baseOpened = true;
  setupPins();
}

// The pins reach the host through their module, so what they ask of it is written here.
void ModulePin::init(void* variableAddress, ModuleBase* owner, int32_t pinIndex,
                     int32_t pinDatatype) {
  module = owner;
  index = pinIndex;
  datatype = pinDatatype;
  status = STREAM_STOP;
  valueAddress = variableAddress;
  value.word = 0;
  if (variableAddress == nullptr) useOwnStorage(owner, pinIndex, pinDatatype);
}

void ModulePin::useOwnStorage(ModuleBase* owner, int32_t pinIndex, int32_t pinDatatype) {
  module = owner;
  index = pinIndex;
  datatype = pinDatatype;
  status = STREAM_STOP;
  value.word = 0;
  valueAddress = nullptr;
  switch (pinDatatype) {
    case DT_ENUM:
      value.enumValue = 0;
      break;
    case DT_BOOL:
      value.boolValue = 0;
      break;
    case DT_FLOAT:
    case DT_INT:
      value.intValue = 0;
      break;
    case DT_AUDIO:
      value.word = owner->callHost(HOST_GET_PIN_BUFFER, pinIndex);
      break;
    default:
      return;  // no storage for text and unknown datatypes
  }
  valueAddress = &value;
}

void ModulePin::transmitStatus(int32_t newStatus, int32_t clock) const {
  if (module != nullptr) module->callHost(HOST_SET_PIN_STATUS, index, newStatus, clock);
}

void ModuleBase::setupPins() {
  const auto count = static_cast<int32_t>(callHost(HOST_GET_PIN_COUNT));
  pins.allocate(count);  // on failure the instance simply has no pins
  const int32_t made = pins.size();

  // First pass: one pin per counted description, while both last.
  int32_t i = 0;
  int32_t j = 0;
  PinInfo info;
  std::memset(&info, 0, sizeof info);
  if (getPinProperties(0, &info)) {
    while (i < made) {
      if (isCounted(info)) {
        pins.at(i)->init(info.variableAddress, this, i, info.datatype);
        ++i;
      }
      std::memset(&info, 0, sizeof info);
      ++j;
      if (!getPinProperties(j, &info)) break;
    }
  }

  // Second pass: the last description may stand for every further pin.
  std::memset(&info, 0, sizeof info);
  getPinProperties(j - 1, &info);
  if (!isCounted(info) || (info.flags & PIN_FLAG_REPEAT_LAST) == 0) return;
  for (; i < made; ++i) pins.at(i)->useOwnStorage(this, i, info.datatype);
}

void ModuleBase::close() {}
void ModuleBase::spareHook(int32_t, int32_t) {}
void ModuleBase::setSampleRate(float rate) { sampleRate = rate; }
void ModuleBase::setBlockSize(int32_t size) { blockSize = size; }
float ModuleBase::getSampleRate() { return sampleRate; }
int32_t ModuleBase::getBlockSize() { return blockSize; }
bool ModuleBase::getPinProperties(int32_t, PinInfo*) { return false; }
bool ModuleBase::spareQueryA(int32_t) { return false; }
bool ModuleBase::spareQueryB(int32_t) { return false; }
void ModuleBase::onDispatch8() {}
void ModuleBase::onDispatch8Index(int32_t) {}
void ModuleBase::onEventType2(int32_t, int32_t, int16_t) {}
void ModuleBase::onDispatch12(int32_t, int32_t, void*) {}

intptr_t ModuleBase::callHost(int32_t opcode, int32_t index, int32_t value, intptr_t pointer,
                              float floatArg) {
  if (hostCallback == nullptr) return 0;
  return hostCallback(&hostRecord, opcode, index, value, pointer, floatArg);
}

void ModuleBase::setProcessFunction(ProcessEntry entry, intptr_t word1, intptr_t word2,
                                    intptr_t word3) {
  const ProcessFunction& now = processFunction;
  const bool sameWords = now.words[0] == word1 && now.words[1] == word2 && now.words[2] == word3;
  if (now.entry == entry && (entry == nullptr || sameWords)) return;
  processFunction = {entry, {word1, word2, word3}};
  hostRecord.processEntry = entry;
  callHost(HOST_PROCESS_CHANGED);
}
