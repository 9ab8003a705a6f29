// A WAVE file's frames as libsndfile reads them, two channels always, for drawing the
// input beside the output.
#pragma once

#include <string>
#include <vector>

struct StereoSamples {
  std::vector<float> left;
  std::vector<float> right;  // a copy of left for a mono file
  int sampleRate = 0;
};

// False, with libsndfile's reason in error, when the file cannot be read.
bool readStereoSamples(const std::string& path, StereoSamples& samples, std::string& error);
