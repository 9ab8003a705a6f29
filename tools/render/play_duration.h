// How long a render lasts when no --duration is given: until nothing in the timelines
// can make the module sound again, and never beyond a cap.
#pragma once

#include <cstdint>

#include "playable_file.h"
#include "render_options.h"

constexpr double kLongestDefaultSeconds = 3600.0;

struct PlayDuration {
  int64_t samples = 0;
  bool capped = false;  // play would last longer than the cap
  // Reverse play without Repeat from position 0, where a loaded file starts, stops at once
  // unless a rewind or File Pos moves it.
  bool reverseStartsAtTheFirstFrame = false;
};

// Follows play through the timelines by this build's own play rules and pins (play_model.h,
// module_pins.h), whatever library renders: a library named with --module may play for
// another length. Once every input holds its last value nothing new can happen: with
// Repeat Off play that has fallen silent stays so, and the render ends after the last
// sample that sounded; with Repeat On play goes on for ever or never again, and the render
// ends one pass of the repeat range after the timelines or after the last sample that
// sounded. A render in which nothing ever sounds lasts one
// pass of the whole file, or to the timelines' end if that is later, to show it.
PlayDuration defaultDuration(const RenderOptions& options, const PlayableFile& file);
