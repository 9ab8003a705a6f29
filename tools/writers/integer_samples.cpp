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

template <int kBits>
constexpr float kScale = kBits == 16 ? SCALE_16 : SCALE_24;
template <int kBits>
constexpr int32_t kTop = (1 << (kBits - 1)) - 1;

// The integer nearest to the value divided by the reader's scale, within the width.
template <int kBits>
inline int32_t nearestSample(float value) {
  // NaN goes to 0.
  // A product with the inverse rather than a quotient: an error in its last bit is some
  // 2^-30 of a sample, far inside the margin that a sample reading back has from a half.
  constexpr double kInverse = 1.0 / static_cast<double>(kScale<kBits>);
  const double scaled = value == value ? static_cast<double>(value) * kInverse : 0.0;
  const double low = std::max(scaled, -kTop<kBits> - 1.0);
  const double quotient = std::min(low, static_cast<double>(kTop<kBits>));
  // Halves away from zero, as llround, without its call.
  return static_cast<int32_t>(quotient + std::copysign(0.5, quotient));
}

// A sample that reads back as the value lies less than one step of the float, counted in
// samples, from the quotient, and reading rounds toward zero: below 1 that step is at
// most half a sample, so the nearest is the one. Only at full scale of 24 bits, where the
// step is a whole sample, can the neighbour further out be the one that reads back as
// the value (no two samples read back alike, so then the nearest does not).
template <int kBits>
inline bool mayReadBackFurtherOut(float value) {
  return kBits == 24 && !(std::fabs(value) < 1.0f);
}

// Rounding toward zero while reading can leave a value of the widest samples just
// short of the nearest integer; the sample that reads back as this very value wins.
template <int kBits>
int32_t readingBack(float value, int32_t nearest) {
  const int32_t outward = nearest + (value < 0.0f ? -1 : 1);
  const bool outwardFits = (outward >= -kTop<kBits> - 1) & (outward <= kTop<kBits>);
  const bool takeOutward =
      (decoded(outwardFits ? outward : nearest, kScale<kBits>) == value) & outwardFits;
  return takeOutward ? outward : nearest;
}

template <int kBits>
int32_t sampleFor(float value) {
  const int32_t nearest = nearestSample<kBits>(value);
  return mayReadBackFurtherOut<kBits>(value) ? readingBack<kBits>(value, nearest) : nearest;
}

// Samples are found a run at a time: the nearest in a loop the compiler can widen, the
// few at full scale after it, and only then laid out as the file holds them.
constexpr int32_t kRun = 256;

// Samples into their bytes, least significant first: four 3-byte samples at a time as
// three 32-bit words, which the compiler stores whole.
template <int kBytes>
void layOut(const int32_t* samples, int32_t count, unsigned char* bytes) {
  int32_t i = 0;
  if (kBytes == 3) {
    for (; i + 4 <= count; i += 4) {
      const uint32_t a = static_cast<uint32_t>(samples[i]) & 0xFFFFFF;
      const uint32_t b = static_cast<uint32_t>(samples[i + 1]) & 0xFFFFFF;
      const uint32_t c = static_cast<uint32_t>(samples[i + 2]) & 0xFFFFFF;
      const uint32_t d = static_cast<uint32_t>(samples[i + 3]);
      const uint32_t words[3] = {a | b << 24, b >> 8 | c << 16, c >> 16 | d << 8};
      for (int w = 0; w < 3; ++w) {
        for (int k = 0; k < 4; ++k) {
          bytes[3 * i + 4 * w + k] = static_cast<unsigned char>(words[w] >> (8 * k));
        }
      }
    }
  }
  for (; i < count; ++i) {
    const auto sample = static_cast<uint32_t>(samples[i]);
    for (int b = 0; b < kBytes; ++b) {
      bytes[kBytes * i + b] = static_cast<unsigned char>(sample >> (8 * b));
    }
  }
}

template <int kBits>
void packRun(const float* left, const float* right, int32_t length, unsigned char* bytes) {
  float values[2 * kRun];
  int32_t samples[2 * kRun];
  for (int32_t i = 0; i < length; ++i) {
    values[2 * i] = left[i];
    values[2 * i + 1] = right[i];
  }
  for (int32_t i = 0; i < 2 * length; ++i) samples[i] = nearestSample<kBits>(values[i]);
  // Whether any value is at full scale, without a branch a value: most runs hold none.
  int32_t fullScale = 0;
  for (int32_t i = 0; i < 2 * length; ++i) fullScale |= mayReadBackFurtherOut<kBits>(values[i]);
  for (int32_t i = 0; fullScale != 0 && i < 2 * length; ++i) {
    if (mayReadBackFurtherOut<kBits>(values[i])) {
      samples[i] = readingBack<kBits>(values[i], samples[i]);
    }
  }
  layOut<kBits / 8>(samples, 2 * length, bytes);
}

template <int kBits>
void pack(const float* left, const float* right, int32_t length, unsigned char* bytes) {
  for (int32_t at = 0; at < length; at += kRun) {
    packRun<kBits>(left + at, right + at, std::min(kRun, length - at), bytes + at * kBits / 4);
  }
}

}  // namespace

int32_t integerSample(float value, int bits) {
  return bits == 16 ? sampleFor<16>(value) : sampleFor<24>(value);
}

void packLittleEndian(const float* left, const float* right, int32_t length, int bits,
                      unsigned char* bytes) {
  if (bits == 16) {
    pack<16>(left, right, length, bytes);
  } else {
    pack<24>(left, right, length, bytes);
  }
}
