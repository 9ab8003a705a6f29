// A WAVE file's outline as the module's reader gives its frames, two channels always, for
// drawing the input beside the output. Read in pieces, so that a long file is never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "envelope.h"

struct StereoOutline {
  std::vector<ColumnRange> left;
  std::vector<ColumnRange> right;  // the same as left for a mono file
  int64_t frames = 0;              // the frames the module plays
  bool mono = false;
};

// False, with the reader's reason in error, when the file cannot be read.
bool readStereoOutline(const std::string& path, int columns, StereoOutline& outline,
                       std::string& error);
