/*
 * Takes one module instance from creation through opening to MOD_CLOSE, and stores what a caller
 * wants fed into it. create() hands out an instance only after start() has made the record, set
 * rate and block size, learned and bound the pins and opened the module, in that order. Signals go
 * straight into their pin, while control changes wait in pendingControls_ until the render reaches
 * their sample. The sample clock, the sleep flag and the logs are shared with the module's
 * callback and the rendering code.
 */
#include "host_instance.h"

#include <algorithm>

namespace {

// Guards against a module that never stops describing pins.
constexpr int32_t kMostDescriptions = 4096;

}  // namespace

// Calls nothing in the module: that begins in start(), which can report a failure.
HostInstance::HostInstance(std::shared_ptr<ModuleLibrary> library, const HostSettings& settings)
    : library_(std::move(library)), settings_(settings) {}

// Also runs when start() fails inside create(), so close() must cope with an instance that never
// reached MOD_OPEN. Members are destroyed after this body, so library_ is still held while
// MOD_CLOSE is dispatched.
HostInstance::~HostInstance() { close(); }

std::unique_ptr<HostInstance> HostInstance::create(std::shared_ptr<ModuleLibrary> library,
                                                   const HostSettings& settings,
                                                   std::string& error) {
  // A block size of 0 would leave render() looping forever, since each pass would advance by 0
  // samples.
  if (library == nullptr || settings.blockSize <= 0) {
    error = "a host instance needs a loaded library and a block size above 0";
    return nullptr;
  }
  std::unique_ptr<HostInstance> instance(new HostInstance(std::move(library), settings));
  if (!instance->start(error)) return nullptr;
  return instance;
}

// The pins are learned before MOD_OPEN: the module asks for the pin count, and for the
// buffers of pins it keeps itself, while it opens.
bool HostInstance::start(std::string& error) {
  const BareHost::Made made = bare_.make(library_->makeModule(), settings_.moduleIndex);
  if (made == BareHost::Made::kNone) {
    error =
        library_->path() + " made no instance of module " + std::to_string(settings_.moduleIndex);
    return false;
  }
  if (made == BareHost::Made::kNotARecord) {
    error = library_->path() + " answered a record without the interface's magic word";
    return false;
  }
  // Read before the first dispatch, so a HOST_PROCESS_CHANGED sent during the calls below replaces
  // this entry and is not overwritten by it.
  process_ = record()->processEntry;
  dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, settings_.sampleRate);
  dispatch(MOD_SET_BLOCK_SIZE, 0, settings_.blockSize);
  learnPins();
  // Binding waits until pins_ has its final size: growing the vector moves the pins, and a text
  // variable already pointing at a pin's text could be left dangling.
  for (HostPin& pin : pins_) pin.bindVariable();
  dispatch(MOD_OPEN);
  return true;
}

void HostInstance::learnPins() {
  bare_.learnPins(kMostDescriptions);
  for (const PinInfo& info : bare_.pins())
    pins_.emplace_back(describePin(info), settings_.blockSize);
  // A count from the settings may differ from the pins described. With 4 described and 6 set,
  // pins_ grows to 6 if the last pin repeats; otherwise it stays at 4 and validPin() turns down 4
  // and 5.
  pinCount_ = settings_.pinCount.value_or(static_cast<int32_t>(pins_.size()));
  // Pins counted past the descriptions repeat the last one only where it asks for that;
  // they have no variable of the module behind them.
  if (pins_.empty() || (pins_.back().description.flags & PIN_FLAG_REPEAT_LAST) == 0) return;
  // This has to be a copy, because emplace_back can reallocate pins_ and invalidate a reference
  // into it.
  PinDescription repeated = pins_.back().description;
  repeated.variable = nullptr;
  while (static_cast<int32_t>(pins_.size()) < pinCount_) {
    pins_.emplace_back(repeated, settings_.blockSize);
  }
}

int32_t HostInstance::findPin(const std::string& name, int32_t direction) const {
  return bare_.findPin(name.c_str(), direction);
}

// Index 0 of the samples is sample 0 of the instance's clock, not the moment of the call: a signal
// set at clock 1024 is read from its element 1024 on.
bool HostInstance::setInputSignal(int32_t pin, std::vector<float> samples) {
  if (!validPin(pin) || !pins_[pin].isAudioInput()) return false;
  pins_[pin].signal.setSamples(std::move(samples));
  return true;
}

bool HostInstance::setInputTimeline(int32_t pin, const InputTimeline& timeline) {
  if (!validPin(pin)) return false;
  if (!pins_[pin].isAudioInput()) return false;
  timeline.feed(pins_[pin].signal, settings_.sampleRate);
  return true;
}

bool HostInstance::setControl(int32_t pin, std::string value, int64_t atSample) {
  if (!validPin(pin) || pins_[pin].isAudio()) return false;
  // upper_bound places a new change after those already queued for the same sample, so two changes
  // for sample 100 are applied in the order they were set and the later one wins.
  auto later = std::upper_bound(
      pendingControls_.begin(), pendingControls_.end(), atSample,
      [](int64_t sample, const ControlChange& change) { return sample < change.sample; });
  pendingControls_.insert(later, {atSample, pin, std::move(value)});
  return true;
}

bool HostInstance::setListValue(int32_t pin, int32_t item, int64_t atSample) {
  return setControl(pin, std::to_string(item), atSample);
}

// The pointer leads into the pin's own buffer, which the next block overwrites.
const float* HostInstance::blockOutput(int32_t pin) const {
  return validPin(pin) && pins_[pin].isAudioOutput() ? pins_[pin].buffer.data() : nullptr;
}

const std::vector<float>& HostInstance::output(int32_t pin) const {
  // Gives an invalid pin something to return a reference to that outlives the call.
  static const std::vector<float> none;
  return validPin(pin) ? pins_[pin].rendered : none;
}

intptr_t HostInstance::dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer,
                                float floatArg) {
  return bare_.dispatch(opcode, index, value, pointer, floatArg);
}

void HostInstance::sendPinStatus(int32_t pin, int32_t status) {
  if (record() == nullptr) return;
  // Cleared before the event goes out, so a HOST_SLEEP the module sends while handling it still
  // counts.
  asleep_ = false;  // any event wakes a sleeping instance
  if (settings_.keepHistory) sentEvents_.push_back({clock_ + offset_, pin, status});
  bare_.sendStatus(pin, status);
}

void HostInstance::close() { dispatch(MOD_CLOSE); }

// Clears the traffic only; the clock and the pins' rendered samples stay.
void HostInstance::clearLogs() {
  trace_.clear();
  statusReports_.clear();
  sentEvents_.clear();
  processCalls_.clear();
  sleepClocks_.clear();
}
