// A file's frames worked out from the integer samples the test wrote into it, without the
// module's reader: the oracle that the library's play, reader and all, is checked against.
#pragma once

#include <vector>

#include "test_wav.h"

// A value as the module stores it while it plays: in float, rounded toward zero.
float towardZero(double exact);

// The file's frames as the module decodes them, one array per channel; a mono file
// gives the same values in both.
struct OracleFrames {
  std::vector<float> left;
  std::vector<float> right;
};

// 16-bit files only.
OracleFrames oracleFramesOf(const TestWav& wav);
