/*
 * Plays a case by plain linear interpolation over a window of decoded frames. start opens the file
 * and fixes what holds for the whole run; it must have returned true before process is called.
 * process then cuts each block into spans: it wraps at the seam, calls refill if position_ has
 * left the window, and asks spanOf how many samples can follow without another test. position_ and
 * the window carry over from block to block.
 */
#include "floor_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "bench_files.h"
#include "steady_run.h"

namespace bench {
namespace {

constexpr float kScale16 = 1.0f / 32766.0f;
constexpr float kScale24 = 1.0f / 8388606.0f;

// With kChannels 1 both indices are k, so a mono sample goes to both sides.
template <int kChannels>
void convert16(const uint8_t* __restrict raw, float* __restrict left, float* __restrict right,
               int32_t frames) {
  const auto* samples = reinterpret_cast<const int16_t*>(raw);
  for (int32_t k = 0; k < frames; ++k) {
    left[k] = samples[kChannels * k] * kScale16;
    right[k] = samples[kChannels * k + kChannels - 1] * kScale16;
  }
}

void convert24(const uint8_t* __restrict raw, float* __restrict left, float* __restrict right,
               int32_t frames) {
  for (int32_t k = 0; k < frames; ++k) {
    const uint8_t* p = raw + 6 * k;
    // The three bytes go into the top of the word so that the shift back down carries the sign: FF
    // FF FF becomes 0xFFFFFF00, then -1.
    const int32_t l = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8;
    const int32_t r = static_cast<int32_t>((p[3] << 8) | (p[4] << 16) | (p[5] << 24)) >> 8;
    left[k] = static_cast<float>(l) * kScale24;
    right[k] = static_cast<float>(r) * kScale24;
  }
}

// Where the samples start: after the header of the file's "data" chunk, in its first bytes.
int32_t dataStartOf(int fd) {
  uint8_t head[4096];
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  const int64_t data = got > 0 ? dataChunkAt(head, static_cast<size_t>(got)) : -1;
  return data < 0 ? -1 : static_cast<int32_t>(data + 8);
}

}  // namespace

FloorPlayer::~FloorPlayer() {
  if (fd_ >= 0) ::close(fd_);
}

bool FloorPlayer::start(const PlayCase& c, int32_t instance) {
  fd_ = ::open(benchFiles().instanceFile(c.kind, instance).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  dataStart_ = dataStartOf(fd_);
  if (dataStart_ < 0) return false;
  format_ = formatOf(c.kind);
  frames_ = kFileFrames;
  block_ = c.block;
  buffers_.assign(static_cast<size_t>(10) * c.block, 0.0f);
  std::fill_n(buffers_.begin(), c.block, 1.0f);                // Gate
  std::fill_n(buffers_.begin() + 5 * c.block, c.block, 0.5f);  // Pitch
  raw_.assign(static_cast<size_t>(kWindow) * format_.channels * format_.sampleBytes, 0);
  step_ = stepOf(c.step);
  const double last = frames_ - 1;
  position_ = std::floor(startFractionOf(instance, c.instances) * last);
  repeat_ = c.repeat;
  seamFirst_ = position_;
  seamEnd_ = position_ + kRepeatFrames;
  posScale_ = static_cast<float>(1.0 / last);
  length_ = static_cast<float>(last / (step_ * hostRateOf(c.step)) * 100.0);
  return true;
}

// A forward refill puts the position in slot 0, a backward one near the top.
void FloorPlayer::refill() {
  // Backward play restarts at frames_ - 2 because interpolation also reads the frame after it, the
  // last one.
  if (step_ > 0.0 ? position_ >= frames_ - 1 : position_ < 1.0) {
    position_ = step_ > 0.0 ? 0.0 : frames_ - 2;  // round the file, as a rewind would
  }
  const auto frame = static_cast<int32_t>(position_);
  // Going backward from frame 5000 the window starts at 3978: slot 1022 holds the position's frame
  // and slot 1023 its right neighbour.
  first_ = step_ > 0.0 ? frame : std::max(0, frame - (kWindow - 2));
  const int32_t blockAlign = format_.channels * format_.sampleBytes;
  ::lseek(fd_, dataStart_ + static_cast<off_t>(first_) * blockAlign, SEEK_SET);
  const ssize_t got = ::read(fd_, raw_.data(), raw_.size());
  const auto count = static_cast<int32_t>(std::max<ssize_t>(got, 0) / blockAlign);
  if (format_.sampleBytes == 3) {
    convert24(raw_.data(), left_, right_, count);
  } else if (format_.channels == 2) {
    convert16<2>(raw_.data(), left_, right_, count);
  } else {
    convert16<1>(raw_.data(), left_, right_, count);
  }
  // The last frame read serves only as a right neighbour, so 1024 frames give 1023 positions.
  end_ = first_ + std::max(count - 1, 1);
}

// How many samples from here stay inside the window and, under Repeat, before the seam.
int32_t FloorPlayer::spanOf(int32_t room) const {
  // From 1000 with end_ at 1023 and a step of 2, 23 / 2 rounds up to 12 samples, the last at 1022.
  // Backward, the small addend counts in a sample that falls right on first_.
  double ahead = step_ > 0.0 ? end_ - position_ : position_ - first_ + 1e-9;
  if (repeat_) ahead = std::min(ahead, seamEnd_ - position_);
  const double samples = std::ceil(ahead / std::fabs(step_));
  // At least one, so that process moves on with every span.
  return std::max(1, static_cast<int32_t>(std::min<double>(samples, room)));
}

void FloorPlayer::process() {
  float* const in = buffers_.data();
  float* const left = in + static_cast<ptrdiff_t>(6) * block_;
  float* const right = left + block_;
  float* const posOut = right + block_;
  float* const lengthOut = posOut + block_;
  const playback::BlockBuffers buffers{
      in,   in + block_, in + 2 * block_, in + 3 * block_, in + 4 * block_, in + 5 * block_,
      left, right,       posOut,          lengthOut};
  const int32_t steady = playback::steadyUntil(buffers, 1, block_);
  for (int32_t i = 0; i < block_;) {
    // A full window opened at seamFirst_ reaches past the seam 500 frames on, so the jump back
    // needs no read.
    if (repeat_ && position_ >= seamEnd_) position_ = seamFirst_;
    // Both bounds start at 0, an empty window, so the first block reads before it plays.
    if (!(position_ >= first_ && position_ < end_)) refill();
    const int32_t span = spanOf(steady - i > 0 ? steady - i : block_ - i);
    const double first = first_;
    double position = position_;
    for (int32_t k = i; k < i + span; ++k) {
      // Subtracted in double before narrowing: near frame 479999 a float moves in steps of 1/32,
      // too coarse for the fraction.
      const double offset = position - first;
      const auto slot = static_cast<int32_t>(offset);
      const auto fraction = static_cast<float>(offset - slot);
      left[k] = left_[slot] + (left_[slot + 1] - left_[slot]) * fraction;
      right[k] = right_[slot] + (right_[slot + 1] - right_[slot]) * fraction;
      position += step_;
      posOut[k] = static_cast<float>(position) * posScale_;
      lengthOut[k] = length_;
    }
    position_ = position;
    i += span;
  }
}

}  // namespace bench
