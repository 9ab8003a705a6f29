#include "audio_writer.h"

#include <algorithm>

#include "sound_file.h"

namespace {

struct Encoding {
  int subtype;
  double scale;  // what a signal of 1.0 becomes in the file's samples
};

Encoding encodingOf(SampleFormat format) {
  static const Encoding encodings[] = {
      {SF_FORMAT_FLOAT, 1.0}, {SF_FORMAT_PCM_16, 32768.0}, {SF_FORMAT_PCM_24, 8388608.0}};
  return encodings[static_cast<int>(format)];
}

}  // namespace

bool writeStereoWave(const std::string& path, const std::vector<float>& left,
                     const std::vector<float>& right, int sampleRate, SampleFormat format,
                     std::string& error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  const Encoding encoding = encodingOf(format);
  info.format = SF_FORMAT_WAV | encoding.subtype;
  SoundFile file = openSoundFile(path, SFM_WRITE, info, error);
  if (file == nullptr) return false;
  // libsndfile's own scaling writes 1.0 as 32767 but reads 32768 as 1.0, so a 16-bit file
  // rendered at its recorded pitch would come back a bit quieter; and its clipping
  // conversion rounds negative samples down. So integer samples are scaled the way the
  // reader decodes them and clipped here, and libsndfile only rounds them.
  if (encoding.subtype != SF_FORMAT_FLOAT) {
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
  }
  auto sample = [&encoding](float value) {
    const double scaled = value * encoding.scale;
    if (encoding.subtype == SF_FORMAT_FLOAT) return static_cast<float>(scaled);
    return static_cast<float>(std::clamp(scaled, -encoding.scale, encoding.scale - 1.0));
  };
  std::vector<float> frames(2 * left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    frames[2 * i] = sample(left[i]);
    frames[2 * i + 1] = sample(right[i]);
  }
  const auto count = static_cast<sf_count_t>(left.size());
  if (sf_writef_float(file.get(), frames.data(), count) != count) {
    error = sf_strerror(file.get());
    return false;
  }
  return true;
}
