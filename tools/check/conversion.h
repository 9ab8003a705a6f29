// A way out for a file refused for its format: one sox command that converts it into a file
// the module plays, in.wav standing for the file and out.wav for the new one.
#pragma once

#include <string>

#include "playable_file.h"
#include "walk_stop.h"

// Empty where no conversion helps: a file that plays, or one refused for what it lacks or
// for a fault in it rather than for the form of its samples.
std::string conversionCommand(const PlayableFile& file, const WalkStop& stop);
