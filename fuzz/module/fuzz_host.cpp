#include "fuzz_host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fp_control.h"
#include "sentinel.h"

namespace {

// The module's pins, by index.
constexpr int kPinCount = 16;
constexpr int32_t kAudioInputPins[kAudioInputs] = {0, 1, 3, 4, 5, 6};
constexpr int32_t kFilePin = 2;
constexpr int32_t kFirstListPin = 7;
constexpr int32_t kFirstOutputPin = 12;
constexpr int32_t kOutputLeft = 12;
constexpr int32_t kOutputRight = 13;

// Samples past the block, which no call may write.
constexpr int32_t kGuard = 8;
// Full scale and the decoders' slight excess beyond it, with room for interpolation.
constexpr float kLargestOutput = 1.01f;

// The host's floating-point settings, which every call must leave as it found them; the
// exception flags may be raised by any arithmetic.
void checkFpStateIs(const platform::FpState& expected) {
  constexpr uint32_t kMxcsrFlags = 0x3F;
  const platform::FpState now = platform::currentFpState();
  if (now.x87Control != expected.x87Control ||
      (now.mxcsr & ~kMxcsrFlags) != (expected.mxcsr & ~kMxcsrFlags)) {
    std::abort();
  }
}

float sampleOf(const InputSignal& signal, int32_t i, int32_t count) {
  switch (signal.shape) {
    case Shape::kConstant:
      return signal.from;
    case Shape::kStepped:
      return i < count / 2 ? signal.from : signal.to;
    case Shape::kRamped:
      break;
  }
  const double from = signal.from;
  return static_cast<float>(from + (static_cast<double>(signal.to) - from) * i / count);
}

}  // namespace

FuzzHost::FuzzHost(const ModuleExports& exports, const HostSetup& setup, const ScratchFiles& files)
    : callerFpState_(platform::currentFpState()), setup_(setup), files_(files) {
  // What audio hosts commonly set on their audio threads, so that denormals cost nothing.
  constexpr uint32_t kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  if (setup_.flushesDenormals) {
    platform::loadFpState(
        {callerFpState_.x87Control, callerFpState_.mxcsr | kFlushToZero | kDenormalsAreZero});
  }
  ModuleInfo info{};
  if (exports.getModuleProperties(0, &info) != 1) std::abort();
  record_ = exports.makeModule(0, MODULE_INTERFACE_LEVEL, &FuzzHost::callback,
                               reinterpret_cast<intptr_t>(this));
  if (!record_ || record_->magic != HOST_RECORD_MAGIC) std::abort();
  dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, setup_.sampleRate);
  dispatch(MOD_SET_BLOCK_SIZE, 0, setup_.blockSize, nullptr, 0.0f);
  dispatch(MOD_OPEN, 0, 0, nullptr, 0.0f);
  connectPins();
  load(FileChoice::kWave);
  sendStatus(0, STREAM_RUN);
}

FuzzHost::~FuzzHost() {
  if (dispatch(MOD_CLOSE, 0, 0, nullptr, 0.0f) != 1) std::abort();
  platform::loadFpState(callerFpState_);
}

intptr_t FuzzHost::dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer,
                            float floatArg) {
  return record_->dispatcherEntry(record_, opcode, index, value, pointer, floatArg);
}

// Every pin gets what a host gives it: a buffer of its own for an audio pin, the chosen item
// for a list, a name for the file pin.
void FuzzHost::connectPins() {
  for (int32_t pin = 0; pin < kPinCount; ++pin) {
    PinInfo info{};
    if (dispatch(MOD_GET_PIN_PROPERTIES, pin, 0, &info, 0.0f) != 1) std::abort();
    variables_[pin] = info.variableAddress;
    if (!info.variableAddress) continue;
    if (info.datatype == DT_AUDIO) {
      buffers_[pin].assign(static_cast<size_t>(setup_.blockSize) + kGuard, 0.0f);
      *static_cast<float**>(info.variableAddress) = buffers_[pin].data();
    } else if (info.datatype == DT_TEXT) {
      *static_cast<const char**>(info.variableAddress) = "input.wav";
    }
  }
  // The audio pins are where the module's pin table puts them, or nothing here can be fed.
  for (int32_t pin : kAudioInputPins) {
    if (buffers_[pin].empty()) std::abort();
  }
  for (int32_t pin = kFirstOutputPin; pin < kPinCount; ++pin) {
    if (buffers_[pin].empty()) std::abort();
  }
  for (int32_t i = 0; i < kListPins; ++i) {
    if (void* variable = variables_[kFirstListPin + i]) {
      *static_cast<int16_t*>(variable) = setup_.lists[i];
    }
  }
}

void FuzzHost::sendStatus(int32_t pin, int32_t status) {
  ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
  const platform::FpState before = platform::currentFpState();
  record_->eventEntry(record_->self, &event);
  checkFpStateIs(before);
  sleeping_ = false;
}

void FuzzHost::load(FileChoice file) {
  resolvedPath_ = files_.path(file).c_str();
  fileMissing_ = file != FileChoice::kWave;
  sendStatus(kFilePin, STREAM_ONE_OFF);
}

void FuzzHost::prepare(const BlockStep& step) {
  if (step.changesList && variables_[step.listPin]) {
    *static_cast<int16_t*>(variables_[step.listPin]) = step.listValue;
    sendStatus(step.listPin, STREAM_ONE_OFF);
  }
  if (step.reloads) load(step.file);
  if (step.sendsStatus) sendStatus(step.statusPin, step.status);
  feed(step);
}

// Checking every slot after every call would cost the square of the block size when a call
// plays one sample; there, each call checks its own slots and a guard's worth after them,
// and the last call the whole buffer.
void FuzzHost::process(const std::vector<int32_t>& calls) {
  int32_t start = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    processCall(start, calls[i], calls.size() <= 2 || i + 1 == calls.size());
    start += calls[i];
  }
  if (start != setup_.blockSize) std::abort();
}

void FuzzHost::expectSameOutputsAs(const FuzzHost& twin, int32_t block) const {
  for (int32_t pin = kFirstOutputPin; pin < kPinCount; ++pin) {
    const std::vector<float>& ours = buffers_[pin];
    const std::vector<float>& theirs = twin.buffers_[pin];
    for (size_t s = 0; s < ours.size(); ++s) {
      uint32_t a, b;
      std::memcpy(&a, &ours[s], sizeof a);
      std::memcpy(&b, &theirs[s], sizeof b);
      if (a == b) continue;
      std::fprintf(stderr,
                   "twin mismatch: block %d, output pin %d, sample %zu: %.9g (0x%08x) played in "
                   "one or two calls, %.9g (0x%08x) in smaller ones\n",
                   block, pin, s, static_cast<double>(ours[s]), a, static_cast<double>(theirs[s]),
                   b);
      std::abort();
    }
  }
}

void FuzzHost::feed(const BlockStep& step) {
  for (int i = 0; i < kAudioInputs; ++i) {
    std::vector<float>& buffer = buffers_[kAudioInputPins[i]];
    for (int32_t s = 0; s < setup_.blockSize; ++s) {
      buffer[static_cast<size_t>(s)] = sampleOf(step.inputs[i], s, setup_.blockSize);
    }
  }
  for (int32_t pin = kFirstOutputPin; pin < kPinCount; ++pin) {
    for (float& sample : buffers_[pin]) sample = sentinel();
  }
}

void FuzzHost::processCall(int32_t start, int32_t count, bool checksAll) {
  const platform::FpState before = platform::currentFpState();
  record_->processEntry(record_->self, start, count);
  checkFpStateIs(before);
  const int32_t writtenTo = start + count;
  const auto size = static_cast<int32_t>(buffers_[kFirstOutputPin].size());
  checkOutputs(checksAll ? 0 : start, writtenTo, checksAll ? size : writtenTo + kGuard);
}

// Earlier calls of the block wrote up to `start`; this one up to `writtenTo` and no further
// (checked up to `checkedTo`).
void FuzzHost::checkOutputs(int32_t start, int32_t writtenTo, int32_t checkedTo) const {
  for (int32_t pin = kFirstOutputPin; pin < kPinCount; ++pin) {
    const std::vector<float>& buffer = buffers_[pin];
    for (int32_t s = start; s < checkedTo; ++s) {
      if (isSentinel(buffer[static_cast<size_t>(s)]) != (s >= writtenTo)) std::abort();
    }
  }
  for (int32_t pin : {kOutputLeft, kOutputRight}) {
    for (int32_t s = start; s < writtenTo; ++s) {
      const float sample = buffers_[pin][static_cast<size_t>(s)];
      if (!std::isfinite(sample) || std::fabs(sample) > kLargestOutput) std::abort();
      if (fileMissing_ && sample != 0.0f) std::abort();
    }
  }
}

intptr_t QUORREL_CDECL FuzzHost::callback(HostRecord* record, int32_t opcode, int32_t index,
                                          int32_t value, intptr_t pointer, float) {
  FuzzHost* host = reinterpret_cast<FuzzHost*>(record->hostHandle);
  if (record != host->record_) std::abort();
  return host->answer(opcode, index, value, pointer);
}

intptr_t FuzzHost::answer(int32_t opcode, int32_t index, int32_t value, intptr_t pointer) {
  switch (opcode) {
    case HOST_GET_PIN_COUNT:
      return kPinCount;
    case HOST_GET_SAMPLE_CLOCK:
      return clock_;
    case HOST_SET_PIN_STATUS:
      if (index < kFirstOutputPin || index >= kPinCount || value < STREAM_STOP ||
          value > STREAM_RUN) {
        std::abort();
      }
      return 0;
    case HOST_SLEEP:
      sleeping_ = setup_.honoursSleep;
      return 0;
    case HOST_RESOLVE_FILENAME: {
      if (index != kFilePin || value <= 0 || !pointer) std::abort();
      char* path = reinterpret_cast<char*>(pointer);
      std::strncpy(path, resolvedPath_, static_cast<size_t>(value) - 1);
      path[value - 1] = '\0';
      return 0;
    }
    default:
      return 0;
  }
}
