// Asks our WAVE reader whether the module will play a file, and why not: the module
// itself stays silent on a file it cannot play.
#pragma once

#include <cstdint>
#include <string>

#include "playable_file.h"

// "forward", "ping-pong", "backward", or "type N" for a type the format does not name.
std::string loopTypeName(int32_t type);

// "once", or "N times", for a loop's play count.
std::string timesText(uint32_t count);

enum class Measure { FormatOnly, Levels };

PlayableFile checkPlayable(const std::string& path, Measure measure = Measure::FormatOnly);
