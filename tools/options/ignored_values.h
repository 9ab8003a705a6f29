// Values the tool accepts but the module ignores or takes as another: each told in a warning,
// so that a render that does not do what its command line seems to ask says why.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "playable_file.h"
#include "timeline.h"

struct GivenInput {
  std::string option;  // as the user wrote it: "--pitch"
  std::string text;    // the timeline as the user wrote it: "61st"
  InputTimeline timeline;
};

// One warning per input and side of its range on which a point lies; `repeat` is the Repeat
// setting the render plays with, which decides what a range past the file's ends does.
std::vector<std::string> ignoredValueWarnings(const std::vector<GivenInput>& inputs, bool repeat);

// Warnings of list settings that do nothing for this file, or do less than the file asks:
// `lists` holds the list settings given, by pin name, as RenderOptions does.
std::vector<std::string> ignoredSettingWarnings(const std::map<std::string, int32_t>& lists,
                                                const PlayableFile& file);
