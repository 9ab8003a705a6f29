#include "level_meter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "wave_file.h"

namespace {

constexpr int32_t kFramesPerRead = 4096;

struct Sums {
  double sum = 0.0;
  double squares = 0.0;
  double peak = 0.0;
  int64_t clipped = 0;
};

// The decoded values of the largest and the smallest integer sample, worked out as the
// decoder works them out, so that a clipped sample compares equal.
struct FullScale {
  float top;
  float bottom;
};

FullScale fullScaleOf(int32_t bits) {
  const float scale = bits == 24 ? SCALE_24 : SCALE_16;
  const auto top = static_cast<float>((1 << (bits - 1)) - 1);
  return {top * scale, -(top + 1.0f) * scale};
}

void add(Sums& sums, const float* values, int32_t count, const FullScale& full) {
  for (int32_t k = 0; k < count; ++k) {
    const double value = values[k];
    sums.sum += value;
    sums.squares += value * value;
    sums.peak = std::max(sums.peak, std::fabs(value));
    sums.clipped += values[k] >= full.top || values[k] <= full.bottom;
  }
}

// The frames on either side of the seam, where the loop lies inside the file.
struct Seam {
  int64_t last;   // the last frame that sounds before the wrap
  int64_t first;  // the loop's start
  float at[2][2] = {};
};

void noteSeam(Seam& seam, int64_t from, int32_t count, const float* const (&channel)[2]) {
  const int64_t frames[2] = {seam.last, seam.first};
  for (int side = 0; side < 2; ++side) {
    const int64_t k = frames[side] - from;
    if (k < 0 || k >= count) continue;
    for (int c = 0; c < 2; ++c) seam.at[side][c] = channel[c][k];
  }
}

}  // namespace

void measureLevels(WaveFile& wave, PlayableFile& file) {
  const int32_t channels = std::min(file.channels, 2);
  std::vector<float> left(kFramesPerRead), right(kFramesPerRead);
  const float* const channel[2] = {left.data(), right.data()};
  std::vector<Sums> sums(static_cast<size_t>(channels));
  const FullScale full = fullScaleOf(file.bits);
  Seam seam{file.loopEnd - 1, file.loopStart};
  const bool seamInside = file.hasLoop && file.loopStart >= 0 && file.loopStart < file.loopEnd &&
                          file.loopEnd <= file.frames;
  int64_t done = 0;
  wave.seekFrame(0);
  while (done < file.frames) {
    const auto want = static_cast<int32_t>(std::min<int64_t>(kFramesPerRead, file.frames - done));
    const int32_t got = wave.read(left.data(), right.data(), want);
    if (got <= 0) break;
    for (int32_t c = 0; c < channels; ++c) add(sums[c], channel[c], got, full);
    noteSeam(seam, done, got, channel);
    done += got;
  }
  for (const Sums& s : sums) {
    const double count = std::max<int64_t>(done, 1);
    file.levels.push_back({s.peak, std::sqrt(s.squares / count), s.sum / count, s.clipped});
  }
  if (!seamInside) return;
  file.seamJump = 0.0;
  for (int32_t c = 0; c < channels; ++c) {
    file.seamJump = std::max(file.seamJump, std::fabs(double{seam.at[0][c]} - seam.at[1][c]));
  }
}
