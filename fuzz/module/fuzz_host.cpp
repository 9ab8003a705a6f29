#include "fuzz_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fp_control.h"
#include "sentinel.h"

namespace {

// The pins the host feeds and reads, by name; the inputs and lists in the script's order.
constexpr const char* kInputNames[kAudioInputs] = {"Gate",      "Rewind",  "File Pos",
                                                   "Start Adj", "End Adj", "Pitch"};
constexpr const char* kListNames[kListPins] = {"Direction", "Repeat", "Use File Loop",
                                               "Rewind Mode", "Gate Mode"};
// Guards against a module that never stops describing pins.
constexpr int32_t kMostPins = 256;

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

FuzzHost::FuzzHost(const ModuleLibrary& library, const HostSetup& setup, const ScratchFiles& files)
    : callerFpState_(platform::currentFpState()), setup_(setup), files_(files) {
  // What audio hosts commonly set on their audio threads, so that denormals cost nothing.
  constexpr uint32_t kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  if (setup_.flushesDenormals) {
    platform::loadFpState(
        {callerFpState_.x87Control, callerFpState_.mxcsr | kFlushToZero | kDenormalsAreZero});
  }
  ModuleInfo info{};
  if (library.getModuleProperties()(0, &info) != 1) std::abort();
  if (host_.make(library.makeModule(), 0) != BareHost::Made::kInstance) std::abort();
  host_.dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, setup_.sampleRate);
  host_.dispatch(MOD_SET_BLOCK_SIZE, 0, setup_.blockSize);
  // The module asks for the pin count while it opens; its variables are written after.
  findPins();
  host_.dispatch(MOD_OPEN);
  connectPins();
  load(FileChoice::kWave);
  sendStatus(inputPins_[0], STREAM_RUN);
}

FuzzHost::~FuzzHost() {
  if (host_.close() != 1) std::abort();
  platform::loadFpState(callerFpState_);
}

int32_t FuzzHost::pinNamed(const char* name, int32_t direction, int32_t datatype) const {
  const int32_t pin = host_.findPin(name, direction, datatype);
  if (pin < 0) {
    std::fprintf(stderr, "the module has no pin named %s of the type fed here\n", name);
    std::abort();
  }
  return pin;
}

// Every pin the host feeds or reads, found by name and type, or nothing here can be fed.
void FuzzHost::findPins() {
  host_.learnPins(kMostPins);
  for (int i = 0; i < kAudioInputs; ++i) {
    inputPins_[i] = pinNamed(kInputNames[i], PIN_INPUT, DT_AUDIO);
  }
  for (int i = 0; i < kListPins; ++i) listPins_[i] = pinNamed(kListNames[i], PIN_INPUT, DT_ENUM);
  filePin_ = pinNamed("Wave File in", PIN_INPUT, DT_TEXT);
  for (size_t pin = 0; pin < host_.pins().size(); ++pin) {
    const PinInfo& info = host_.pins()[pin];
    if (info.direction == PIN_INPUT) everyInput_.push_back(static_cast<int32_t>(pin));
    if (info.direction == PIN_OUTPUT && info.datatype == DT_AUDIO) {
      outputPins_.push_back(static_cast<int32_t>(pin));
    }
  }
  const auto positionOf = [this](const char* name) {
    const int32_t pin = pinNamed(name, PIN_OUTPUT, DT_AUDIO);
    return static_cast<size_t>(std::find(outputPins_.begin(), outputPins_.end(), pin) -
                               outputPins_.begin());
  };
  left_ = positionOf("Output L");
  right_ = positionOf("Output R");
  outputs_.resize(outputPins_.size());
}

// Every pin gets what a host gives it: a buffer of its own for an audio pin, the chosen item
// for a list, a name for the file pin.
void FuzzHost::connectPins() {
  const auto length = static_cast<size_t>(setup_.blockSize) + kGuard;
  bool bound = host_.setVariable(filePin_, "input.wav");
  for (int i = 0; i < kAudioInputs; ++i) {
    inputs_[i].assign(length, 0.0f);
    bound = bound && host_.setVariable(inputPins_[i], inputs_[i].data());
  }
  for (size_t i = 0; i < outputPins_.size(); ++i) {
    outputs_[i].assign(length, 0.0f);
    bound = bound && host_.setVariable(outputPins_[i], outputs_[i].data());
  }
  for (int i = 0; i < kListPins; ++i) {
    bound = bound && host_.setVariable(listPins_[i], setup_.lists[i]);
  }
  if (!bound) std::abort();  // a pin without a variable of the module's
}

bool FuzzHost::isOutput(int32_t pin) const {
  return std::find(outputPins_.begin(), outputPins_.end(), pin) != outputPins_.end();
}

void FuzzHost::sendStatus(int32_t pin, int32_t status) {
  const platform::FpState before = platform::currentFpState();
  host_.sendStatus(pin, status);
  checkFpStateIs(before);
  sleeping_ = false;
}

void FuzzHost::load(FileChoice file) {
  resolvedPath_ = files_.path(file).c_str();
  fileMissing_ = file != FileChoice::kWave;
  sendStatus(filePin_, STREAM_ONE_OFF);
}

void FuzzHost::prepare(const BlockStep& step) {
  if (step.changesList) {
    host_.setVariable(listPins_[step.list], step.listValue);
    sendStatus(listPins_[step.list], STREAM_ONE_OFF);
  }
  if (step.reloads) load(step.file);
  if (step.sendsStatus) {
    sendStatus(everyInput_[static_cast<size_t>(step.statusInput) % everyInput_.size()],
               step.status);
  }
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
  if (twin.outputPins_ != outputPins_) std::abort();
  for (size_t k = 0; k < outputs_.size(); ++k) {
    const std::vector<float>& ours = outputs_[k];
    const std::vector<float>& theirs = twin.outputs_[k];
    for (size_t s = 0; s < ours.size(); ++s) {
      uint32_t a, b;
      std::memcpy(&a, &ours[s], sizeof a);
      std::memcpy(&b, &theirs[s], sizeof b);
      if (a == b) continue;
      std::fprintf(stderr,
                   "twin mismatch: block %d, output pin %d, sample %zu: %.9g (0x%08x) played in "
                   "one or two calls, %.9g (0x%08x) in smaller ones\n",
                   block, outputPins_[k], s, static_cast<double>(ours[s]), a,
                   static_cast<double>(theirs[s]), b);
      std::abort();
    }
  }
}

void FuzzHost::feed(const BlockStep& step) {
  for (int i = 0; i < kAudioInputs; ++i) {
    std::vector<float>& buffer = inputs_[i];
    for (int32_t s = 0; s < setup_.blockSize; ++s) {
      buffer[static_cast<size_t>(s)] = sampleOf(step.inputs[i], s, setup_.blockSize);
    }
  }
  for (std::vector<float>& output : outputs_) {
    for (float& sample : output) sample = sentinel();
  }
}

void FuzzHost::processCall(int32_t start, int32_t count, bool checksAll) {
  const platform::FpState before = platform::currentFpState();
  host_.process(start, count);
  checkFpStateIs(before);
  const int32_t writtenTo = start + count;
  const auto size = static_cast<int32_t>(outputs_[0].size());
  checkOutputs(checksAll ? 0 : start, writtenTo, checksAll ? size : writtenTo + kGuard);
}

// Earlier calls of the block wrote up to `start`; this one up to `writtenTo` and no further
// (checked up to `checkedTo`).
void FuzzHost::checkOutputs(int32_t start, int32_t writtenTo, int32_t checkedTo) const {
  for (const std::vector<float>& buffer : outputs_) {
    for (int32_t s = start; s < checkedTo; ++s) {
      if (isSentinel(buffer[static_cast<size_t>(s)]) != (s >= writtenTo)) std::abort();
    }
  }
  for (size_t k : {left_, right_}) {
    for (int32_t s = start; s < writtenTo; ++s) {
      const float sample = outputs_[k][static_cast<size_t>(s)];
      if (!std::isfinite(sample) || std::fabs(sample) > kLargestOutput) std::abort();
      if (fileMissing_ && sample != 0.0f) std::abort();
    }
  }
}

intptr_t FuzzHost::answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                          intptr_t pointer, float) {
  if (record != host_.record()) std::abort();
  switch (opcode) {
    case HOST_GET_PIN_COUNT:
      return static_cast<intptr_t>(host_.pins().size());
    case HOST_GET_SAMPLE_CLOCK:
      return clock_;
    case HOST_SET_PIN_STATUS:
      if (!isOutput(index) || value < STREAM_STOP || value > STREAM_RUN) std::abort();
      return 0;
    case HOST_SLEEP:
      sleeping_ = setup_.honoursSleep;
      return 0;
    case HOST_RESOLVE_FILENAME: {
      if (index != filePin_ || value <= 0 || !pointer) std::abort();
      char* path = reinterpret_cast<char*>(pointer);
      std::strncpy(path, resolvedPath_, static_cast<size_t>(value) - 1);
      path[value - 1] = '\0';
      return 0;
    }
    default:
      return 0;
  }
}
