/*
 * Loads the whole file at once and splits its interleaved frames into left and right.
 */
#include "wave_samples.h"

#include "sound_file.h"

bool readStereoSamples(const std::string& path, StereoSamples& samples, std::string& error) {
  SF_INFO info{};
  SoundFile file = openSoundFile(path, SFM_READ, info, error);
  if (file == nullptr) return false;
  std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_float(file.get(), frames.data(), info.frames);
  samples.sampleRate = info.samplerate;
  // Sized by the frames actually read, which can be fewer than info.frames; when the open fails,
  // samples stays as it was.
  samples.left.resize(static_cast<size_t>(read));
  samples.right.resize(static_cast<size_t>(read));
  const int rightChannel = info.channels > 1 ? 1 : 0;
  for (sf_count_t i = 0; i < read; ++i) {
    samples.left[i] = frames[i * info.channels];
    samples.right[i] = frames[i * info.channels + rightChannel];
  }
  return true;
}
