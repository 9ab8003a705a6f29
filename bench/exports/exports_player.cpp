#include "exports_player.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "audio_pins.h"

namespace bench {
namespace {

// The lists the host sets, in the order of lists_.
constexpr const char* kLists[] = {"Direction", "Repeat", "Use File Loop", "Rewind Mode",
                                  "Gate Mode"};
enum : int32_t { kDirection, kRepeat };

// Every description the module gives fits, so learning them allocates nothing of the host's.
constexpr int32_t kMostPins = 64;

}  // namespace

intptr_t ExportsPlayer::answer(const HostRecord*, int32_t opcode, int32_t, int32_t value,
                               intptr_t pointer, float) {
  if (opcode == HOST_GET_PIN_COUNT) return static_cast<intptr_t>(host_.pins().size());
  if (opcode == HOST_RESOLVE_FILENAME && pointer != 0 && value > 0) {
    const size_t room = static_cast<size_t>(value) - 1;
    const size_t length = std::min(room, loading_->size());
    std::memcpy(reinterpret_cast<char*>(pointer), loading_->data(), length);
    reinterpret_cast<char*>(pointer)[length] = '\0';
    return 1;
  }
  return 0;
}

void ExportsPlayer::prepare(const PlayCase& c, int32_t instance) {
  path_ = benchFiles().instanceFile(c.kind, instance);
  block_ = c.block;
  forward_ = stepOf(c.step) > 0.0;
  hostRate_ = hostRateOf(c.step);
  const double from = startFractionOf(instance, c.instances);
  const float lastFrame = kFileFrames - 1;
  const float inputs[kInputs] = {
      1.0f,
      0.0f,
      static_cast<float>(from),
      c.repeat ? static_cast<float>(from) : 0.0f,
      c.repeat ? static_cast<float>(from + kRepeatFrames / lastFrame) : 1.0f,
      0.5f};
  buffers_.assign(static_cast<size_t>(kAudioPinCount) * c.block, 0.0f);
  for (int32_t k = 0; k < kInputs; ++k) {
    std::fill_n(buffers_.begin() + static_cast<ptrdiff_t>(k) * c.block, c.block, inputs[k]);
  }
  lists_[kDirection] = forward_ ? 0 : 1;
  lists_[kRepeat] = c.repeat ? 1 : 0;
  host_.reservePins(kMostPins);
}

bool ExportsPlayer::open(const ModuleLibrary& library) {
  if (host_.make(library.makeModule(), 0) != BareHost::Made::kInstance) return false;
  host_.dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, hostRate_);
  host_.dispatch(MOD_SET_BLOCK_SIZE, 0, block_);
  host_.learnPins(kMostPins);
  if (!bind()) return false;
  host_.dispatch(MOD_OPEN);
  host_.sendStatus(filePin_, STREAM_ONE_OFF);
  host_.sendStatus(gatePin_, STREAM_RUN);
  return true;
}

// Every pin the host feeds or reads, found by name and type; false when one is missing.
bool ExportsPlayer::bind() {
  for (int32_t k = 0; k < kAudioPinCount; ++k) {
    const NamedPin& pin = kAudioPins[k];
    float* const address = buffers_.data() + static_cast<ptrdiff_t>(k) * block_;
    if (!host_.setVariable(host_.findPin(pin.name, pin.direction, DT_AUDIO), address)) {
      return false;
    }
  }
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(kLists)); ++k) {
    if (!host_.setVariable(host_.findPin(kLists[k], PIN_INPUT, DT_ENUM), lists_[k])) return false;
  }
  filePin_ = host_.findPin("Wave File in", PIN_INPUT, DT_TEXT);
  gatePin_ = host_.findPin(kAudioPins[0].name, PIN_INPUT, DT_AUDIO);
  return host_.setVariable(filePin_, path_.c_str());
}

void ExportsPlayer::load(const std::string* path) {
  loading_ = path;
  host_.sendStatus(filePin_, STREAM_ONE_OFF);
}

const float* ExportsPlayer::buffer(int32_t which) const {
  return buffers_.data() + static_cast<ptrdiff_t>(which) * block_;
}

// A rewind is a step of the Rewind input away from 0, held for one block and released in
// the next: twice per pass through the file, so it costs nothing that shows.
void ExportsPlayer::process() {
  host_.process(0, block_);
  float* const rewind = buffers_.data() + static_cast<ptrdiff_t>(kRewind) * block_;
  if (rewinding_) {
    std::fill_n(rewind, block_, 0.0f);
    rewinding_ = false;
    return;
  }
  const float position = buffer(kFilePosOut)[block_ - 1];
  if (forward_ ? position > 0.95f : position < 0.05f) {
    std::fill_n(rewind, block_, 1.0f);
    rewinding_ = true;
  }
}

}  // namespace bench
