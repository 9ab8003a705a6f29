#include "oracle_frames.h"

#include <cmath>
#include <cstring>

namespace {

// Each decoded sample is the integer sample times this float, 1/32766 to the nearest.
float scale16() {
  const uint32_t bits = 0x38000200u;
  float scale = 0.0f;
  std::memcpy(&scale, &bits, sizeof scale);
  return scale;
}

}  // namespace

float towardZero(double exact) {
  float rounded = static_cast<float>(exact);
  if (std::fabs(static_cast<double>(rounded)) > std::fabs(exact)) {
    rounded = std::nextafter(rounded, 0.0f);
  }
  return rounded;
}

OracleFrames oracleFramesOf(const TestWav& wav) {
  OracleFrames frames;
  const double scale = scale16();
  for (size_t k = 0; k + wav.channels <= wav.samples.size(); k += wav.channels) {
    // The product is exact in double; the module rounds it once, as it plays.
    frames.left.push_back(towardZero(wav.samples[k] * scale));
    frames.right.push_back(towardZero(wav.samples[k + wav.channels - 1] * scale));
  }
  return frames;
}
