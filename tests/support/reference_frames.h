// A file's frames as the module's own reader decodes them during play, and the linear
// interpolation the window makes between them: the reference for the samples a test expects
// of the module. It shares the reader with the module, so it cannot show a fault of the
// reader's; the oracle (oracle_frames.h) works the frames out without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReferenceFrames {
  std::vector<float> left;
  std::vector<float> right;
  int32_t count() const { return static_cast<int32_t>(left.size()); }
};

// No frames for a file the reader does not open.
ReferenceFrames referenceFramesOf(const std::string& path);

// The channel at a position inside the file, in double; past the last frame, the last frame.
float between(const std::vector<float>& channel, double position);

// Samples lie within about ±1, so this is a few float ulps at full scale.
constexpr float kSampleTolerance = 4 * 1.1920929e-07f;
