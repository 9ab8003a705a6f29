// Asks our WAVE reader whether the module will play a file, and why not: the module
// itself stays silent on a file it cannot play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlayableFile {
  bool ok = false;
  std::string problem;  // for the user, when not ok: the end of a sentence after the file's name
  // What the reader found, as far as it got: the format once a fmt chunk was taken, the rest
  // once the file is accepted.
  int32_t channels = 0;
  int32_t bits = 0;
  int32_t sampleRate = 0;
  int32_t frames = 0;         // the frames the module plays
  int32_t claimedFrames = 0;  // the frames the data chunk states; more than `frames` when cut
  bool hasLoop = false;       // the file has a smpl chunk with a loop
  int32_t loopStart = 0;      // both 0 when the file stores no loop
  int32_t loopEnd = 0;
  std::vector<std::string> warnings;  // things that play, but not as the file's maker meant
};

PlayableFile checkPlayable(const std::string& path);
