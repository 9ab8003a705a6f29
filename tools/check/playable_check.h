// Asks our WAVE reader whether the module will play a file, and why not: the module
// itself stays silent on a file it cannot play.
#pragma once

#include <cstdint>
#include <string>

#include "load_steps.h"
#include "playable_file.h"
#include "standard_input.h"

// What the module's load reads of a file that plays.
playback::LoadedFile loadedFile(const PlayableFile& file);

// "forward", "ping-pong", "backward", or "type N" for a type the format does not name.
std::string loopTypeName(int32_t type);

// "once", or "N times", for a loop's play count.
std::string timesText(uint32_t count);

enum class Measure { FormatOnly, Levels };

PlayableFile checkPlayable(const std::string& path, Measure measure = Measure::FormatOnly);

// Standard input once saved: the saved copy's verdict or, for a stream that was not saved
// because it does not begin as a WAVE file, the verdict that its first bytes give.
PlayableFile checkPlayable(const SavedInput& saved, Measure measure = Measure::FormatOnly);
