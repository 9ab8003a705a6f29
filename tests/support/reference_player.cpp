// The play rules one after another, in the order they are taken for each sample. Every
// value keeps the type the module gives it (positions in double, the range, the step and
// the lengths in float), and each expression is evaluated in the types of its operands, so
// that each rounding falls where the module's does. This file is built with
// -frounding-math: the compiler may then neither fold nor move arithmetic across the
// changes of rounding mode below.
#include "reference_player.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "fp_control.h"
#include "test_wav.h"

namespace {

// The decoder's scales, by their bits: the floats nearest to 1/32766 and to 1/8388606.
float floatOfBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
const float kScale16 = floatOfBits(0x38000200u);
const float kScale24 = floatOfBits(0x34000002u);

// The product of a sample and its scale is exact in double; the module rounds it once,
// toward zero, since it decodes inside the play loops.
float decodedSample(int32_t sample, int32_t bits) {
  const double exact = static_cast<double>(sample) * (bits == 24 ? kScale24 : kScale16);
  float rounded = static_cast<float>(exact);
  if (std::fabs(static_cast<double>(rounded)) > std::fabs(exact)) {
    rounded = std::nextafter(rounded, 0.0f);
  }
  return rounded;
}

int32_t sampleAt(const uint8_t* at, int32_t bits) {
  if (bits == 16) return static_cast<int16_t>(at[0] | (at[1] << 8));
  const int32_t value = at[0] | (at[1] << 8) | (at[2] << 16);
  return value >= 0x800000 ? value - 0x1000000 : value;
}

// The play-rate factor per 1/256 of the Pitch range, 2^(5 (i - 384) / 128), the exponent
// exact, the power in double and each entry stored as a float.
constexpr int kPitchEntries = 513;
const float* pitchTable() {
  static const std::vector<float> table = [] {
    std::vector<float> entries(kPitchEntries);
    for (int i = 0; i < kPitchEntries; ++i) {
      entries[static_cast<size_t>(i)] = static_cast<float>(std::pow(2.0, 5.0 * (i - 384) / 128.0));
    }
    return entries;
  }();
  return table.data();
}

// Every floating-point exception masked, and in the play loops rounding toward zero; the
// rest (opening, loading) rounds as the caller does. The C library's environment holds the
// x87 unit's flags, which come back whole at the end; it does not mask or bring back the
// SSE unit on every system (mingw's masks nothing there and leaves it rounding toward zero),
// so the masks go onto both units here and the caller's state of both comes back after it.
class MaskedScope {
 public:
  explicit MaskedScope(bool towardZero) : callers_(platform::currentFpState()) {
    std::feholdexcept(&saved_);
    platform::FpState masked = platform::currentFpState();
    masked.x87Control |= kX87Masks;
    masked.mxcsr |= kMxcsrMasks;
    platform::loadFpState(masked);
    if (towardZero) std::fesetround(FE_TOWARDZERO);
  }
  ~MaskedScope() {
    std::fesetenv(&saved_);
    platform::loadFpState(callers_);
  }
  MaskedScope(const MaskedScope&) = delete;
  MaskedScope& operator=(const MaskedScope&) = delete;

 private:
  static constexpr uint16_t kX87Masks = 0x003F;  // the six exceptions' mask bits
  static constexpr uint32_t kMxcsrMasks = 0x1F80;
  const platform::FpState callers_;
  std::fenv_t saved_;
};

constexpr int16_t kFwd = 0;
constexpr int16_t kRev = 1;
constexpr int16_t kRewindToFilePos = 1;
constexpr int16_t kGateOffOn = 0;
constexpr int32_t kStreamRun = 2;
constexpr int32_t kDirectionPin = 7;
constexpr int32_t kFilePin = 2;
// A backward refill puts the position's frame this far into a window of 1024.
constexpr int32_t kBackwardReach = 1022;
constexpr int64_t kSleepMargin = 1000;

}  // namespace

ReferenceFile referenceFileOf(const TestWav& wav) {
  ReferenceFile file;
  for (size_t k = 0; k + static_cast<size_t>(wav.channels) <= wav.samples.size();
       k += static_cast<size_t>(wav.channels)) {
    file.left.push_back(decodedSample(wav.samples[k], wav.bits));
    file.right.push_back(
        decodedSample(wav.samples[k + static_cast<size_t>(wav.channels) - 1], wav.bits));
  }
  file.frameCount = static_cast<int32_t>(file.left.size());
  file.sampleRate = wav.sampleRate;
  if (wav.hasLoop) {
    file.loopStart = wav.loopStart;
    file.loopEnd = wav.loopEnd;
  }
  return file;
}

ReferenceFile referenceFileFromData(const uint8_t* data, size_t bytes,
                                    const ReferenceLayout& layout) {
  ReferenceFile file;
  const size_t align = static_cast<size_t>(layout.blockAlign);
  const size_t rightAt = layout.channels == 2 ? align / 2 : 0;
  for (size_t at = 0; align > 0 && at + align <= bytes &&
                      file.left.size() < static_cast<size_t>(std::max(layout.frameCount, 0));
       at += align) {
    file.left.push_back(decodedSample(sampleAt(data + at, layout.bits), layout.bits));
    file.right.push_back(decodedSample(sampleAt(data + at + rightAt, layout.bits), layout.bits));
  }
  file.frameCount = layout.frameCount;
  file.sampleRate = layout.sampleRate;
  file.loopStart = layout.loopStart;
  file.loopEnd = layout.loopEnd;
  return file;
}

ReferencePlayer::ReferencePlayer(float hostRate, int32_t blockSize)
    : hostRate_(hostRate), idleLimit_(blockSize), blockSize_(blockSize) {
  const MaskedScope masked(false);
  pitchTable();  // built at open, under the host's rounding
}

void ReferencePlayer::setList(ReferenceList list, int16_t value) {
  switch (list) {
    case ReferenceList::kDirection:
      direction_ = value;
      break;
    case ReferenceList::kRepeat:
      repeat_ = value;
      break;
    case ReferenceList::kUseFileLoop:
      useFileLoop_ = value;
      break;
    case ReferenceList::kRewindMode:
      rewindMode_ = value;
      break;
    case ReferenceList::kGateMode:
      gateMode_ = value;
      break;
  }
}

void ReferencePlayer::pinStatus(int32_t pin, int32_t status) {
  if (pin < 0 || pin >= 12) return;
  status_[pin] = status;
  if (pin == kDirectionPin) {
    // Only the sign follows Direction; 0, NaN and other choices leave the step alone.
    if ((direction_ == kRev && increment_ > 0.0f) || (direction_ == kFwd && increment_ < 0.0f)) {
      increment_ = -increment_;
    }
  }
  chooseLoop();
}

void ReferencePlayer::chooseLoop() {
  int32_t highest = 1;
  for (int32_t status : status_) highest = std::max(highest, status);
  if (highest >= kStreamRun) {
    loop_ = repeat_ != 0 ? ReferenceLoop::kRepeat : ReferenceLoop::kPlay;
  } else {
    loop_ = ReferenceLoop::kIdle;
  }
}

void ReferencePlayer::load(const ReferenceFile* file, int32_t status) {
  const MaskedScope masked(false);  // a rate of 0 divides by it
  status_[kFilePin] = status;
  file_ = file;
  exact_ = true;
  playPos_ = 0.0;
  playing_ = false;
  lastFrame_ = 0.0f;
  posScale_ = 0.0f;
  frameCount_ = 0;
  prevPitch_ = 0.0f;
  if (file != nullptr) {
    const int32_t n = file->frameCount;
    frameCount_ = n;
    if (n > 1) {
      lastFrame_ = static_cast<float>(n - 1);
      posScale_ = static_cast<float>(1.0 / static_cast<double>(n - 1));
    }
    const int32_t old = fileRate_;
    fileRate_ = file->sampleRate;
    if (old != fileRate_) {
      lengthScale_ = static_cast<float>(static_cast<double>(old) / fileRate_ * lengthScale_);
    }
    rateRatio_ = 1.0f;
    if (hostRate_ != 0.0f) rateRatio_ = static_cast<float>(fileRate_) / hostRate_;
    loopStart_ = static_cast<float>(file->loopStart);
    loopEnd_ = static_cast<float>(file->loopEnd);
    if (loopEnd_ <= 0.0f) loopEnd_ = lastFrame_;
  }
  chooseLoop();
}

void ReferencePlayer::beginCall() {
  idleThisCall_ = loop_ == ReferenceLoop::kIdle;
  repeatsThisCall_ = loop_ == ReferenceLoop::kRepeat || (idleThisCall_ && repeat_ != 0);
}

bool ReferencePlayer::endCall() {
  if (!idleThisCall_ || idleCount_ <= int64_t{blockSize_} + kSleepMargin) return false;
  idleCount_ = 0;
  return true;
}

ReferenceOutputs ReferencePlayer::step(const ReferenceInputs& in) {
  const MaskedScope truncating(true);
  takeRange(in);
  takeRewind(in);
  takeGate(in);
  ReferenceOutputs out;
  if (playsHere(in)) {
    if (repeatsThisCall_) wrap(in.filePos);
    lookUpPitch(in.pitch);
    Frame frame{0.0f, 0.0f};
    fetch(playPos_, frame);
    if (repeatsThisCall_) applySeamGain(frame);
    out.left = frame.left;
    out.right = frame.right;
    playPos_ = playPos_ + increment_;
  } else {
    silent(in.filePos);
  }
  out.filePos = static_cast<float>(posScale_ * playPos_);
  out.playLength = playLength_;
  return out;
}

// Start Adj and End Adj span the file; only the outer ends are clamped.
void ReferencePlayer::takeRange(const ReferenceInputs& in) {
  startPos_ = in.startAdj * lastFrame_;
  if (startPos_ < 0.0f) startPos_ = 0.0f;
  endPos_ = in.endAdj * lastFrame_;
  if (endPos_ > lastFrame_) endPos_ = lastFrame_;
  playLength_ = (endPos_ - startPos_) * lengthScale_;
}

// A step away from exactly zero, of either sign.
void ReferencePlayer::takeRewind(const ReferenceInputs& in) {
  if (in.rewind != 0.0f && prevRewind_ == 0.0f) {
    playPos_ = startPos_;
    if (rewindMode_ == kRewindToFilePos) {
      playPos_ = in.filePos * lastFrame_;
    } else if (direction_ == kRev) {
      playPos_ = endPos_;
    }
  }
  prevRewind_ = in.rewind;
}

void ReferencePlayer::takeGate(const ReferenceInputs& in) {
  if (in.gate != 0.0f) {
    if (prevGate_ == 0.0f || gateMode_ == kGateOffOn) playing_ = true;
  } else if (gateMode_ == kGateOffOn) {
    playing_ = false;
  }
  prevGate_ = in.gate;
}

// Repeat drops the range test; plain play takes both ends inclusive.
bool ReferencePlayer::playsHere(const ReferenceInputs& in) const {
  if (!playing_ || in.filePos != prevFilePos_) return false;
  return repeatsThisCall_ || (startPos_ <= playPos_ && playPos_ <= endPos_);
}

void ReferencePlayer::wrap(float filePos) {
  const float first = useFileLoop_ != 0 ? loopStart_ : startPos_;
  const float end = useFileLoop_ != 0 ? loopEnd_ : endPos_;
  const bool wraps =
      (direction_ == kFwd && playPos_ >= end) || (direction_ == kRev && playPos_ <= first);
  if (!wraps) return;
  if (rewindMode_ == kRewindToFilePos && useFileLoop_ == 0) {
    playPos_ = lastFrame_ * filePos;
  } else {
    playPos_ = direction_ == kFwd ? first : end;
  }
}

// Only when Pitch has moved. An index outside the table keeps the step in force; the test
// is made on x before its truncation, which is the same test for every x that truncates
// into range and keeps NaN and huge values from a conversion that has no result.
void ReferencePlayer::lookUpPitch(float pitch) {
  if (pitch == prevPitch_) return;
  prevPitch_ = pitch;
  const float x = (pitch + 1.0f) * 256.0f;
  if (!(x > -1.0f && x < 512.0f)) return;
  const auto i = static_cast<int32_t>(x);
  const float f = x - static_cast<float>(i);
  const float* table = pitchTable();
  const float factor = table[i] + (table[i + 1] - table[i]) * f;
  increment_ = factor * rateRatio_;
  lengthScale_ = 100.0f / (increment_ * hostRate_);
  playLength_ = (endPos_ - startPos_) * lengthScale_;
  if (direction_ == kRev) increment_ = -increment_;
}

// The frame at `position`, between frame trunc(position) and the next, the file's last
// frame being its own neighbour. A frame the data states but the file does not hold was
// never read: forward (or backward where nothing at all could be read) the file then ends
// there, and the frame count drops to it.
bool ReferencePlayer::fetch(double position, Frame& out) {
  if (!(position >= 0.0 && position < frameCount_)) {
    out = {0.0f, 0.0f};
    if (idleCount_ < INT32_MAX) ++idleCount_;
    return false;
  }
  const auto h = static_cast<int32_t>(position);
  const double f = position - h;
  const int32_t held =
      file_ == nullptr ? 0 : static_cast<int32_t>(std::min<size_t>(file_->left.size(), INT32_MAX));
  if (h >= held) {
    out = {0.0f, 0.0f};
    const bool readsNothing = increment_ > 0.0f || std::max(0, h - kBackwardReach) >= held;
    if (!readsNothing) {
      exact_ = false;
      idleCount_ = 0;
      return true;
    }
    frameCount_ = h;
    posScale_ = h > 1 ? 1.0f / static_cast<float>(h - 1) : 0.0f;
    return false;
  }
  const auto k = static_cast<size_t>(h);
  const size_t next = h + 1 < held ? k + 1 : k;
  const auto between = [&](const std::vector<float>& channel) {
    return static_cast<float>(channel[k] + (channel[next] - channel[k]) * f);
  };
  out = {between(file_->left), between(file_->right)};
  idleCount_ = 0;
  return true;
}

// The dip of the level around the seams, from the fetched position as a float: within 1000
// frames of frame 0, else of the repeat end, else of the repeat start. A negative position
// fetched silence, which the gain leaves as it is.
void ReferencePlayer::applySeamGain(Frame& frame) const {
  const float first = useFileLoop_ != 0 ? loopStart_ : startPos_;
  const float end = useFileLoop_ != 0 ? loopEnd_ : endPos_;
  const auto p = static_cast<float>(playPos_);
  if (!(p >= 0.0f)) return;
  float d = p;
  if (p > 1000.0f) {
    d = std::fabs(p - end);
    if (!(d <= 1000.0f)) d = std::fabs(p - first);
  }
  if (!(d < 1000.0f)) return;
  const float g = 0.75f + 0.00025f * d;
  frame.left = frame.left * g;
  frame.right = frame.right * g;
}

// A sample that does not play. A File Pos change moves the position here, through the
// frame count in plain play and through the last frame under Repeat, which alone keeps
// the gate's play state.
void ReferencePlayer::silent(float filePos) {
  if (filePos != prevFilePos_) {
    if (repeatsThisCall_) {
      playPos_ = lastFrame_ * filePos;
    } else {
      playPos_ = static_cast<float>(int64_t{frameCount_} - 1) * filePos;
    }
    prevFilePos_ = filePos;
  }
  if (!repeatsThisCall_) playing_ = false;
  if (idleCount_ < INT32_MAX) ++idleCount_;
  if (idleCount_ > idleLimit_) loop_ = ReferenceLoop::kIdle;
}
