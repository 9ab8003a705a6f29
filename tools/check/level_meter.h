// Peak, RMS, DC offset and clipped samples of each channel, and the step at the loop's seam,
// from the frames the module reads through its own decoder.
#pragma once

#include "playable_file.h"

class WaveFile;

// Reads every frame the module reaches, from the start, into file.levels and file.seamJump.
void measureLevels(WaveFile& wave, PlayableFile& file);
