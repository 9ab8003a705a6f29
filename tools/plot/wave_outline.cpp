#include "wave_outline.h"

#include "sound_file.h"

namespace {

constexpr sf_count_t kFramesPerRead = 4096;

}  // namespace

bool readStereoOutline(const std::string& path, int columns, StereoOutline& outline,
                       std::string& error) {
  SF_INFO info{};
  SoundFile file = openSoundFile(path, SFM_READ, info, error);
  if (file == nullptr) return false;
  EnvelopeBuilder left(info.frames, columns);
  EnvelopeBuilder right(info.frames, columns);
  const int rightChannel = info.channels > 1 ? 1 : 0;
  std::vector<float> frames(static_cast<size_t>(kFramesPerRead * info.channels));
  std::vector<float> channel[2];
  sf_count_t read = 0;
  while ((read = sf_readf_float(file.get(), frames.data(), kFramesPerRead)) > 0) {
    for (int c = 0; c < 2; ++c) {
      channel[c].resize(static_cast<size_t>(read));
      const int source = c == 0 ? 0 : rightChannel;
      for (sf_count_t i = 0; i < read; ++i) channel[c][i] = frames[i * info.channels + source];
    }
    left.add(channel[0].data(), channel[0].size());
    right.add(channel[1].data(), channel[1].size());
  }
  outline = {left.ranges(), right.ranges(), info.frames, info.channels == 1};
  return true;
}
