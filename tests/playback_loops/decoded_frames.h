// A file's frames as the module's reader decodes them during play, and the linear
// interpolation the window makes between them: the source of every expected sample.
#pragma once

#include <string>
#include <vector>

struct Frames {
  std::vector<float> left;
  std::vector<float> right;
  int32_t count() const { return static_cast<int32_t>(left.size()); }
};

Frames decodeFrames(const std::string& path);

// The channel at a position inside the file, in double; past the last frame, the last frame.
float between(const std::vector<float>& channel, double position);

// Samples lie within about ±1, so this is a few float ulps at full scale.
constexpr float kSampleTolerance = 4 * 1.1920929e-07f;
