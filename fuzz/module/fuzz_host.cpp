#include "fuzz_host.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fp_control.h"
#include "read_count.h"
#include "sentinel.h"

namespace {

// The pins the host feeds, by name, in the script's order; and the outputs that carry sound.
constexpr const char* kInputNames[kAudioInputs] = {"Gate",      "Rewind",  "File Pos",
                                                   "Start Adj", "End Adj", "Pitch"};
constexpr const char* kListNames[kListPins] = {"Direction", "Repeat", "Use File Loop",
                                               "Rewind Mode", "Gate Mode"};
constexpr const char* kSoundingOutputs[] = {"Output L", "Output R"};
// Guards against a module that never stops describing pins.
constexpr int32_t kMostPins = 256;

// Samples past the block, which no call may write.
constexpr int32_t kGuard = 8;
// Full scale and the decoders' slight excess beyond it, with room for interpolation.
constexpr float kLargestOutput = 1.01f;
// A refill is one seek and a read or a few, whatever the file's slots; a process call
// refills at most once a sample.
constexpr uint64_t kReadsPerRefill = 64;

[[noreturn]] void fail(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}

bool unmasksAny(const platform::FpState& state) {
  constexpr uint16_t kX87Masks = 0x3F;
  constexpr uint32_t kMxcsrMasks = 0x1F80;
  return (state.x87Control & kX87Masks) != kX87Masks || (state.mxcsr & kMxcsrMasks) != kMxcsrMasks;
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

void fillSentinels(std::vector<OutputPin>& outputs) {
  for (OutputPin& output : outputs) {
    for (float& sample : output.samples) sample = sentinel();
  }
}

// Earlier calls of the block wrote up to `start`; this one up to `writtenTo` and no further
// (checked up to `checkedTo`).
void checkOutputs(const std::vector<OutputPin>& outputs, int32_t start, int32_t writtenTo,
                  int32_t checkedTo, bool fileMissing) {
  for (const OutputPin& output : outputs) {
    for (int32_t s = start; s < checkedTo; ++s) {
      const bool written = !isSentinel(output.samples[static_cast<size_t>(s)]);
      if (written != (s < writtenTo)) {
        fail("output %s, sample %d: %s by a call that writes [%d, %d)", output.name, s,
             written ? "written" : "left unwritten", start, writtenTo);
      }
    }
    if (!output.sounds) continue;
    for (int32_t s = start; s < writtenTo; ++s) {
      const float sample = output.samples[static_cast<size_t>(s)];
      if (!std::isfinite(sample) || std::fabs(sample) > kLargestOutput) {
        fail("output %s, sample %d: %.9g, beyond full scale", output.name, s,
             static_cast<double>(sample));
      }
      if (fileMissing && sample != 0.0f) {
        fail("output %s, sample %d: %.9g without a file", output.name, s,
             static_cast<double>(sample));
      }
    }
  }
}

}  // namespace

void fillSignals(const BlockStep& step, int32_t blockSize, BlockSignals& signals) {
  for (int i = 0; i < kAudioInputs; ++i) {
    std::vector<float>& buffer = signals.inputs[i];
    buffer.resize(static_cast<size_t>(blockSize));
    for (int32_t s = 0; s < blockSize; ++s) {
      buffer[static_cast<size_t>(s)] = sampleOf(step.inputs[i], s, blockSize);
    }
  }
}

void expectSameBits(const OutputPin& ours, const float* theirs, size_t count, const char* who,
                    int32_t block) {
  for (size_t s = 0; s < count; ++s) {
    uint32_t a, b;
    std::memcpy(&a, &ours.samples[s], sizeof a);
    std::memcpy(&b, &theirs[s], sizeof b);
    if (a == b) continue;
    fail(
        "mismatch: block %d, output %s, sample %d: %.9g (0x%08x) from the host's calls, "
        "%.9g (0x%08x) from %s",
        block, ours.name, static_cast<int>(s), static_cast<double>(ours.samples[s]), a,
        static_cast<double>(theirs[s]), b, who);
  }
}

void expectSameOutputs(const FuzzHost& ours, const FuzzHost& theirs, const char* who,
                       int32_t block) {
  for (size_t k = 0; k < ours.outputs().size(); ++k) {
    const OutputPin& pin = ours.outputs()[k];
    expectSameBits(pin, theirs.outputs()[k].samples.data(), pin.samples.size(), who, block);
  }
}

FuzzHost::FuzzHost(const ModuleLibrary& library, const HostSetup& setup, const ScratchFiles& files)
    : callerFpState_(platform::currentFpState()), setup_(setup), files_(files) {
  // What audio hosts commonly set on their audio threads, so that denormals cost nothing.
  constexpr uint32_t kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  if (setup_.flushesDenormals) {
    platform::loadFpState(
        {callerFpState_.x87Control, callerFpState_.mxcsr | kFlushToZero | kDenormalsAreZero});
  }
  ModuleInfo info{};
  int32_t described = 0;
  intoModule("getModuleProperties", [&] { described = library.getModuleProperties()(0, &info); });
  if (described != 1) fail("getModuleProperties answered %d for module 0", described);
  BareHost::Made made = BareHost::Made::kNone;
  intoModule("makeModule", [&] { made = host_.make(library.makeModule(), 0); });
  if (made != BareHost::Made::kInstance) fail("makeModule made no instance");
  intoModule("MOD_SET_SAMPLE_RATE",
             [&] { host_.dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, setup_.sampleRate); });
  intoModule("MOD_SET_BLOCK_SIZE",
             [&] { host_.dispatch(MOD_SET_BLOCK_SIZE, 0, setup_.blockSize); });
  // The module asks for the pin count while it opens; its variables are written after.
  findPins();
  intoModule("MOD_OPEN", [&] { host_.dispatch(MOD_OPEN); });
  connectPins();
  load(FileChoice::kWave);
  sendStatus(inputPins_[0], STREAM_RUN);
}

FuzzHost::~FuzzHost() {
  intptr_t closed = 0;
  intoModule("MOD_CLOSE", [&] { closed = host_.close(); });
  if (closed != 1) fail("MOD_CLOSE answered %ld", static_cast<long>(closed));
  platform::loadFpState(callerFpState_);
}

// Where the host traps, it unmasks what a host can around the call, with no flag raised,
// and must find that very state after it, flags included and nothing pending; otherwise
// the module's arithmetic may raise flags, but the controls are the host's again.
template <typename Call>
void FuzzHost::intoModule(const char* what, Call call) {
  const platform::FpState outside = platform::currentFpState();
  if (!setup_.trapsFpExceptions) {
    call();
    const platform::FpState now = platform::currentFpState();
    if (now.x87Control != outside.x87Control ||
        (now.mxcsr & ~platform::kMxcsrFlags) != (outside.mxcsr & ~platform::kMxcsrFlags)) {
      fail("%s left x87 control 0x%04x and MXCSR 0x%08x for 0x%04x and 0x%08x", what,
           now.x87Control, now.mxcsr, outside.x87Control, outside.mxcsr);
    }
    return;
  }
  platform::clearExceptionFlags();
  const platform::FpState trapping = platform::trappingFrom(platform::currentFpState());
  platform::loadFpState(trapping);
  call();
  const platform::FpState now = platform::currentFpState();
  const bool pending = platform::exceptionPending();
  platform::clearExceptionFlags();
  platform::loadFpState(outside);
  if (pending || now.x87Control != trapping.x87Control || now.mxcsr != trapping.mxcsr) {
    fail("%s, called trapping, left x87 control 0x%04x and MXCSR 0x%08x for 0x%04x and 0x%08x%s",
         what, now.x87Control, now.mxcsr, trapping.x87Control, trapping.mxcsr,
         pending ? ", an exception pending" : "");
  }
}

int32_t FuzzHost::pinNamed(const char* name, int32_t direction, int32_t datatype) const {
  const int32_t pin = host_.findPin(name, direction, datatype);
  if (pin < 0) fail("the module has no pin named %s of the type fed here", name);
  return pin;
}

// Every pin the host feeds, found by name and type, or nothing here can be fed; every
// output the module describes, each of them audio, since an audio buffer is all this host
// can give an output.
void FuzzHost::findPins() {
  host_.learnPins(kMostPins);
  for (int i = 0; i < kAudioInputs; ++i) {
    inputPins_[i] = pinNamed(kInputNames[i], PIN_INPUT, DT_AUDIO);
  }
  for (int i = 0; i < kListPins; ++i) listPins_[i] = pinNamed(kListNames[i], PIN_INPUT, DT_ENUM);
  filePin_ = pinNamed("Wave File in", PIN_INPUT, DT_TEXT);
  for (const char* name : kSoundingOutputs) pinNamed(name, PIN_OUTPUT, DT_AUDIO);
  const std::vector<PinInfo>& pins = host_.pins();
  for (size_t pin = 0; pin < pins.size(); ++pin) {
    const auto index = static_cast<int32_t>(pin);
    if (pins[pin].direction == PIN_INPUT) {
      everyInput_.push_back(index);
      continue;
    }
    const char* name = pins[pin].pinName ? pins[pin].pinName : "(unnamed)";
    if (pins[pin].datatype != DT_AUDIO) {
      fail("output pin %d, %s, has datatype %d, which this host cannot read", index, name,
           pins[pin].datatype);
    }
    const bool sounds = index == host_.findPin(kSoundingOutputs[0], PIN_OUTPUT, DT_AUDIO) ||
                        index == host_.findPin(kSoundingOutputs[1], PIN_OUTPUT, DT_AUDIO);
    outputs_.push_back({index, name, sounds, {}});
  }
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
  for (OutputPin& output : outputs_) {
    output.samples.assign(length, 0.0f);
    bound = bound && host_.setVariable(output.pin, output.samples.data());
  }
  for (int i = 0; i < kListPins; ++i) {
    bound = bound && host_.setVariable(listPins_[i], setup_.lists[i]);
  }
  if (!bound) fail("a pin without a variable of the module's");
}

bool FuzzHost::isOutput(int32_t pin) const {
  for (const OutputPin& output : outputs_) {
    if (output.pin == pin) return true;
  }
  return false;
}

void FuzzHost::sendStatus(int32_t pin, int32_t status) {
  intoModule("a status event", [&] { host_.sendStatus(pin, status); });
  sleeping_ = false;
}

void FuzzHost::load(FileChoice file) {
  resolvedPath_ = files_.path(file).c_str();
  fileMissing_ = file != FileChoice::kWave;
  sendStatus(filePin_, STREAM_ONE_OFF);
}

// The answer is the path of the load that asked; a load nested inside the request, which
// the interface allows, asks and is answered for itself, and the outer load, finishing
// last, keeps its own file.
void FuzzHost::resolve(char* path, int32_t room) {
  const char* asked = resolvedPath_;
  const bool missing = fileMissing_;
  if (nestedLoads_ > 0) {
    --nestedLoads_;
    load(nestedFile_);
    resolvedPath_ = asked;
    fileMissing_ = missing;
  }
  std::strncpy(path, asked, static_cast<size_t>(room) - 1);
  path[room - 1] = '\0';
}

void FuzzHost::prepare(const BlockStep& step, const BlockSignals& signals) {
  if (step.changesList) {
    host_.setVariable(listPins_[step.list], step.listValue);
    sendStatus(listPins_[step.list], STREAM_ONE_OFF);
  }
  if (step.reloads) {
    nestedLoads_ = step.nestedLoads;
    nestedFile_ = step.nestedFile;
    load(step.file);
    nestedLoads_ = 0;
  }
  if (step.sendsStatus) {
    sendStatus(statusPin(step), step.status);
  }
  for (int i = 0; i < kAudioInputs; ++i) {
    std::copy(signals.inputs[i].begin(), signals.inputs[i].end(), inputs_[i].begin());
  }
  fillSentinels(outputs_);
}

// Checking every slot after every call would cost the square of the block size when a call
// plays one sample; there, each call checks its own slots and a guard's worth after them,
// and the last call the whole buffer.
void FuzzHost::process(const std::vector<int32_t>& calls) {
  int32_t start = 0;
  sleepRequests_.clear();
  for (size_t i = 0; i < calls.size(); ++i) {
    askedToSleep_ = false;
    processCall(start, calls[i], calls.size() <= 2 || i + 1 == calls.size());
    sleepRequests_.push_back(askedToSleep_);
    start += calls[i];
  }
  if (start != setup_.blockSize) {
    fail("calls of %d samples in a block of %d", start, setup_.blockSize);
  }
}

void FuzzHost::processCall(int32_t start, int32_t count, bool checksAll) {
  const uint64_t readsBefore = readsSoFar();
  intoModule("a process call", [&] { host_.process(start, count); });
  const uint64_t reads = readsSoFar() - readsBefore;
  if (reads > kReadsPerRefill * static_cast<uint64_t>(count)) {
    fail(
        "a %d-sample process call read the file %llu times, beyond the budget of %llu reads "
        "a refill and a refill a sample",
        count, static_cast<unsigned long long>(reads),
        static_cast<unsigned long long>(kReadsPerRefill));
  }
  const int32_t writtenTo = start + count;
  const auto size = static_cast<int32_t>(outputs_[0].samples.size());
  checkOutputs(outputs_, checksAll ? 0 : start, writtenTo, checksAll ? size : writtenTo + kGuard,
               fileMissing_);
}

intptr_t FuzzHost::answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                          intptr_t pointer, float) {
  if (record != host_.record()) fail("host call %d with another instance's record", opcode);
  if (setup_.trapsFpExceptions && unmasksAny(platform::currentFpState())) {
    fail("host call %d from inside the module with exceptions unmasked", opcode);
  }
  switch (opcode) {
    case HOST_GET_PIN_COUNT:
      return static_cast<intptr_t>(host_.pins().size());
    case HOST_GET_SAMPLE_CLOCK:
      return clock_;
    case HOST_SET_PIN_STATUS:
      if (!isOutput(index) || value < STREAM_STOP || value > STREAM_RUN) {
        fail("status %d for pin %d, which is no output", value, index);
      }
      return 0;
    case HOST_SLEEP:
      sleeping_ = setup_.honoursSleep;
      askedToSleep_ = true;
      return 0;
    case HOST_RESOLVE_FILENAME:
      if (index != filePin_ || value <= 0 || !pointer) {
        fail("a path request for pin %d into %d bytes at %p", index, value,
             reinterpret_cast<void*>(pointer));
      }
      resolve(reinterpret_cast<char*>(pointer), value);
      return 0;
    default:
      return 0;
  }
}
