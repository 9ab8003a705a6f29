// How long a render lasts when no --duration is given: until play has stopped for
// good, as far as the settings and timelines tell, and never beyond a cap.
#pragma once

#include <cstdint>

#include "playable_check.h"
#include "render_options.h"

constexpr double kLongestDefaultSeconds = 3600.0;

struct PlayDuration {
  int64_t samples = 0;
  bool capped = false;  // play would last longer than the cap
};

// With Repeat Off, one pass through the play range at the pitch given, from the start
// or from the last change of a timeline that can start play again, whichever ends
// later. With Repeat On, one pass from the end of the timelines. An empty range counts
// as the whole file, so that a render shows what the module makes of it.
PlayDuration defaultDuration(const RenderOptions& options, const PlayableFile& file);

// Reverse play without Repeat from position 0, where a loaded file starts, stops at
// once unless a rewind or File Pos moves it.
bool reverseStartsAtTheFirstFrame(const RenderOptions& options);
