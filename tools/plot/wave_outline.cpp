/*
 * Streams the frames that the module's reader gives through one envelope builder per channel, a
 * buffer's worth at a time, and hands back each builder's column ranges.
 */
#include "wave_outline.h"

#include <algorithm>

#include "byte_order.h"
#include "wave_file.h"
#include "wave_result_text.h"

bool readStereoOutline(const std::string& path, int columns, StereoOutline& outline,
                       std::string& error) {
  WaveFile wave;
  const int32_t result = wave.open(path.c_str());
  if (result != WAVE_OK) {
    error = path + " " + waveResultText(result);
    return false;
  }
  const int32_t frames = wave.countFrames();
  EnvelopeBuilder left(frames, columns);
  EnvelopeBuilder right(frames, columns);
  float channel[2][WaveFile::kBufferedFrames];
  wave.seekFrame(0);
  for (int32_t done = 0; done < frames;) {
    const int32_t read =
        wave.read(channel[0], channel[1], std::min(WaveFile::kBufferedFrames, frames - done));
    // Without this a read that gives nothing would leave done where it is and loop for ever; what
    // was added until then still makes the outline.
    if (read <= 0) break;
    left.add(channel[0], static_cast<size_t>(read));
    right.add(channel[1], static_cast<size_t>(read));
    done += read;
  }
  const bool mono = loadLe16(wave.formatChunk() + FMT_CHANNELS) == 1;
  outline = {left.ranges(), right.ranges(), frames, mono};
  return true;
}
