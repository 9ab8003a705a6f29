#include "exports_player.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bench {
namespace {

// The module's pins in the host's count, as its pin descriptions give them.
enum : int32_t {
  kGate,
  kRewind,
  kFileName,
  kFilePos,
  kStartAdj,
  kEndAdj,
  kPitch,
  kDirection,
  kRepeat,
  kFilePosOut = 14,
  kPinCount = 16
};
constexpr int32_t kFirstList = kDirection;

intptr_t QUORREL_CDECL benchHost(HostRecord* record, int32_t opcode, int32_t, int32_t value,
                                 intptr_t pointer, float) {
  return reinterpret_cast<const ExportsPlayer*>(record->hostHandle)->answer(opcode, value, pointer);
}

}  // namespace

ExportsPlayer::~ExportsPlayer() {
  if (record_ != nullptr) record_->dispatcherEntry(record_, MOD_CLOSE, 0, 0, nullptr, 0.0f);
}

intptr_t ExportsPlayer::answer(int32_t opcode, int32_t value, intptr_t pointer) const {
  if (opcode == HOST_GET_PIN_COUNT) return kPinCount;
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
  fileName_ = path_.c_str();
  block_ = c.block;
  forward_ = stepOf(c.step) > 0.0;
  hostRate_ = hostRateOf(c.step);
  const double from = startFractionOf(instance, c.instances);
  const float lastFrame = kFileFrames - 1;
  const float inputs[] = {1.0f,
                          0.0f,
                          static_cast<float>(from),
                          c.repeat ? static_cast<float>(from) : 0.0f,
                          c.repeat ? static_cast<float>(from + kRepeatFrames / lastFrame) : 1.0f,
                          0.5f};
  buffers_.assign(static_cast<size_t>(10) * c.block, 0.0f);
  for (int32_t k = 0; k < 6; ++k) {
    std::fill_n(buffers_.begin() + static_cast<ptrdiff_t>(k) * c.block, c.block, inputs[k]);
  }
  lists_[kDirection - kFirstList] = forward_ ? 0 : 1;
  lists_[kRepeat - kFirstList] = c.repeat ? 1 : 0;
}

bool ExportsPlayer::open(const ModuleLibrary& library) {
  record_ =
      library.makeModule()(0, MODULE_INTERFACE_LEVEL, &benchHost, reinterpret_cast<intptr_t>(this));
  if (record_ == nullptr) return false;
  record_->dispatcherEntry(record_, MOD_SET_SAMPLE_RATE, 0, 0, nullptr, hostRate_);
  record_->dispatcherEntry(record_, MOD_SET_BLOCK_SIZE, 0, block_, nullptr, 0.0f);
  for (int32_t index = 0; index < kPinCount; ++index) {
    PinInfo info{};
    if (record_->dispatcherEntry(record_, MOD_GET_PIN_PROPERTIES, index, 0, &info, 0.0f) == 0) {
      return false;
    }
    bind(info, index);
  }
  record_->dispatcherEntry(record_, MOD_OPEN, 0, 0, nullptr, 0.0f);
  sendStatus(kFileName, STREAM_ONE_OFF);
  sendStatus(kGate, STREAM_RUN);
  return true;
}

// Audio pins take the next block of the host's buffers, in the order they come.
void ExportsPlayer::bind(const PinInfo& info, int32_t index) {
  if (info.variableAddress == nullptr) return;
  if (info.datatype == DT_AUDIO) {
    const int32_t audioIndex = index < kFileName    ? index
                               : index < kDirection ? index - 1
                                                    : index - 6;
    *static_cast<float**>(info.variableAddress) = buffers_.data() + audioIndex * block_;
  } else if (info.datatype == DT_ENUM) {
    *static_cast<int16_t*>(info.variableAddress) = lists_[index - kFirstList];
  } else if (info.datatype == DT_TEXT) {
    *static_cast<const char**>(info.variableAddress) = fileName_;
  }
}

void ExportsPlayer::sendStatus(int32_t pin, int32_t status) {
  ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
  record_->eventEntry(record_->self, &event);
}

void ExportsPlayer::load(const std::string* path) {
  loading_ = path;
  sendStatus(kFileName, STREAM_ONE_OFF);
}

const float* ExportsPlayer::output(int32_t pin) const {
  return buffers_.data() + static_cast<ptrdiff_t>(pin - 6) * block_;
}

// A rewind is a step of the Rewind input away from 0, held for one block and released in
// the next: twice per pass through the file, so it costs nothing that shows.
void ExportsPlayer::process() {
  record_->processEntry(record_->self, 0, block_);
  float* const rewind = buffers_.data() + static_cast<ptrdiff_t>(kRewind) * block_;
  if (rewinding_) {
    std::fill_n(rewind, block_, 0.0f);
    rewinding_ = false;
    return;
  }
  const float position = output(kFilePosOut)[block_ - 1];
  if (forward_ ? position > 0.95f : position < 0.05f) {
    std::fill_n(rewind, block_, 1.0f);
    rewinding_ = true;
  }
}

}  // namespace bench
