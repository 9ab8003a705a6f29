// Asks our WAVE reader whether the module will play a file, and why not: the module
// itself stays silent on a file it cannot play.
#pragma once

#include <cstdint>
#include <string>

struct PlayableFile {
  bool ok = false;
  std::string problem;  // for the user, when not ok
  int32_t frames = 0;
  int32_t sampleRate = 0;
  int32_t loopStart = 0;  // both 0 when the file stores no loop
  int32_t loopEnd = 0;
};

PlayableFile checkPlayable(const std::string& path);
