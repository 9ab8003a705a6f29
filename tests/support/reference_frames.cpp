/*
 * Decodes a whole file through WaveFile into one array per channel and interpolates linearly
 * between neighbouring frames of such an array.
 */
#include "reference_frames.h"

#include "fp_control.h"
#include "wave_file.h"

ReferenceFrames referenceFramesOf(const std::string& path) {
  ReferenceFrames frames;
  WaveFile file;
  if (file.open(path.c_str()) != WAVE_OK) return frames;
  const int32_t count = file.countFrames();
  frames.left.resize(static_cast<size_t>(count));
  frames.right.resize(static_cast<size_t>(count));
  // The module decodes under rounding toward zero; so does the reference.
  const platform::TruncatingScope truncating;
  file.seekFrame(0);
  file.read(frames.left.data(), frames.right.data(), count);
  return frames;
}

float between(const std::vector<float>& channel, double position) {
  // Position 2.25 gives frame 2 and fraction 0.25. A position must not be negative or past the
  // last frame, as channel[frame] is read unchecked.
  const auto frame = static_cast<size_t>(position);
  const double fraction = position - static_cast<double>(frame);
  const float next = frame + 1 < channel.size() ? channel[frame + 1] : channel[frame];
  return static_cast<float>(channel[frame] + (next - channel[frame]) * fraction);
}
