// Writes the rendered stereo output as a WAVE file through libsndfile.
#pragma once

#include <string>
#include <vector>

#include "render_options.h"

// False, with libsndfile's reason in error, when the file cannot be written.
bool writeStereoWave(const std::string& path, const std::vector<float>& left,
                     const std::vector<float>& right, int sampleRate, SampleFormat format,
                     std::string& error);
