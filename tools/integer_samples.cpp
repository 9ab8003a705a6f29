#include "integer_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "wave_format.h"

namespace {

// The reader's product of sample and scale, rounded toward zero as it is while the
// module plays. The product is exact in double; only the step to float rounds, and a
// float rounded away from zero is one step of its bits too far out.
float decoded(int32_t sample, float scale) {
  const double exact = static_cast<double>(sample) * scale;
  const float nearest = static_cast<float>(exact);
  // Without a branch: which way the rounding went is a coin toss from sample to sample.
  const bool outward = std::fabs(static_cast<double>(nearest)) > std::fabs(exact);
  uint32_t bits = 0;
  std::memcpy(&bits, &nearest, sizeof bits);
  bits -= static_cast<uint32_t>(outward);
  float inward = 0.0f;
  std::memcpy(&inward, &bits, sizeof inward);
  return inward;
}

// Rounding toward zero while reading can leave a value of the widest samples just
// short of the nearest integer; the sample that reads back as this very value wins.
template <int kBits>
inline int32_t sampleFor(float value) {
  constexpr float kScale = kBits == 16 ? SCALE_16 : SCALE_24;
  constexpr int32_t kTop = (1 << (kBits - 1)) - 1;
  // NaN goes to 0.
  // A product with the inverse rather than a quotient: an error in its last bit can move
  // the nearest sample inward only, where the outward try below finds the right one.
  constexpr double kInverse = 1.0 / static_cast<double>(kScale);
  const double scaled = value == value ? static_cast<double>(value) * kInverse : 0.0;
  const double low = scaled < -kTop - 1.0 ? -kTop - 1.0 : scaled;
  const double quotient = low > kTop ? kTop : low;
  // Halves away from zero, as llround, without its call.
  const auto nearest = static_cast<int32_t>(quotient + std::copysign(0.5, quotient));
  // A sample that reads back as the value lies less than one step of the float, counted
  // in samples, from the quotient: at most |value| * 2^-23 / scale, which in 16 bits is
  // under 2^-8 of a sample, so the nearest is the one.
  if constexpr (kBits == 16) return nearest;
  // In 24 bits the same holds below a quarter of full scale, where most material lies.
  // Reading rounds toward zero, so only the neighbour further out can read back as the
  // value where the nearest does not; no two samples read back alike, so where it does,
  // the nearest does not. Tried on every sample, the quiet ones too, where it never
  // wins: a branch on either costs more than the try, as the answer changes from sample
  // to sample.
  const int32_t outward = nearest + (value < 0.0f ? -1 : 1);
  const bool outwardFits = (outward >= -kTop - 1) & (outward <= kTop);
  const bool takeOutward =
      (decoded(outwardFits ? outward : nearest, kScale) == value) & outwardFits;
  return takeOutward ? outward : nearest;
}

template <int kBits>
void interleave(const float* left, const float* right, int32_t length, int* frames) {
  for (int32_t i = 0; i < length; ++i) {
    frames[2 * i] =
        static_cast<int>(static_cast<uint32_t>(sampleFor<kBits>(left[i])) << (32 - kBits));
    frames[2 * i + 1] =
        static_cast<int>(static_cast<uint32_t>(sampleFor<kBits>(right[i])) << (32 - kBits));
  }
}

}  // namespace

int32_t integerSample(float value, int bits) {
  return bits == 16 ? sampleFor<16>(value) : sampleFor<24>(value);
}

// libsndfile writes integers in the top bits unchanged.
void interleaveTopBits(const float* left, const float* right, int32_t length, int bits,
                       int* frames) {
  if (bits == 16) {
    interleave<16>(left, right, length, frames);
  } else {
    interleave<24>(left, right, length, frames);
  }
}
