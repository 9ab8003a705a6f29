// The results of WaveFile::open told in words, for tools that say why a file does not play:
// the module itself stays silent on such a file.
#pragma once

#include <cstdint>
#include <string>

#include "format_check.h"

// What the result says of the file, as the end of a sentence that begins with its name
// ("a.wav is not a WAVE file"). A value that is no result code is named with its number.
std::string waveResultText(int32_t code);

// Why a fmt body is refused, in the same form, with the values that the body holds.
std::string formatProblemText(FormatProblem problem, const uint8_t (&format)[FORMAT_BYTES]);
