// What the check finds in a file: whether the module plays it and why not, what the reader saw
// of its format, length and loop, and, when asked for, the levels of its channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refusal_reasons.h"

// The level of one channel over every frame the module reaches, in full-scale units (1.0 is
// the largest positive sample).
struct ChannelLevels {
  double peak = 0.0;  // the largest magnitude
  double rms = 0.0;
  double dcOffset = 0.0;  // the mean
  int64_t clipped = 0;    // samples at either end of the integer range
};

struct PlayableFile {
  bool ok = false;
  std::string problem;  // for the user, when not ok: the end of a sentence after the file's name
  // One command that converts a file refused for its format into one the module plays.
  std::string convert;
  // Whose code scripts read, when not ok; a file refused without one is the tool's own fault.
  Reason reason = Reason::Internal;
  // What the reader found, as far as it got: the format once a fmt chunk was taken, the rest
  // once the file is accepted.
  bool formatKnown = false;
  // How many bytes of the fmt body the file holds, up to 40: a field past them is unknown.
  int32_t formatBytesHeld = 0;
  int32_t formatTag = 0;
  int32_t channels = 0;
  int32_t bits = 0;
  uint32_t sampleRate = 0;  // as the file states it, unsigned
  int32_t blockAlign = 0;
  int32_t frames = 0;         // the frames the module plays
  int64_t heldFrames = 0;     // the frames the file holds; more than `frames` past 2 GiB
  int64_t claimedFrames = 0;  // the frames the data chunk states; more than held when cut
  bool hasLoop = false;       // the file has a smpl chunk with a loop
  int32_t loopStart = 0;      // both 0 when the file stores no loop
  int32_t loopEnd = 0;
  int32_t loopType = 0;               // 0 forward, 1 ping-pong, 2 backward, as the smpl chunk says
  uint32_t loopPlayCount = 0;         // 0 for endless
  std::vector<std::string> warnings;  // things that play, but not as the file's maker meant
  // What a Use File Loop render makes differently from what the smpl chunk asks.
  std::vector<std::string> loopWarnings;
  // Filled only when asked for, which reads every frame: one a channel.
  std::vector<ChannelLevels> levels;
  // The largest step between the last frame played before the loop wraps and the loop's
  // start, over the channels, in full-scale units; negative when not measured.
  double seamJump = -1.0;
};
