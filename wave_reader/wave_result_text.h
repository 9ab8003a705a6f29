// The results of WaveFile::open told in words, for tools that say why a file does not play:
// the module itself stays silent on such a file.
#pragma once

#include <cstdint>
#include <string>

#include "format_check.h"
#include "walk_stop.h"

class WaveFile;

// What the result says of the file, as the end of a sentence that begins with its name
// ("a.wav is not a WAVE file"). A value that is no result code is named with its number.
std::string waveResultText(int32_t code);

// Why a fmt body is refused, in the same form, with the values that the body holds.
std::string formatProblemText(FormatProblem problem, const uint8_t (&format)[FORMAT_BYTES]);
// Its stable code ("float", "channels"...), empty for FormatProblem::None.
std::string formatProblemCode(FormatProblem problem, const uint8_t (&format)[FORMAT_BYTES]);

// A reason a user reads, and a short code beside it that scripts can rely on across releases.
struct Refusal {
  std::string code;  // "data-before-fmt"
  std::string text;  // as waveResultText: the end of a sentence after the file's name
};

// Why open refused the file, from its result and where its walk stopped; an empty code for
// WAVE_OK. One switch over the stops, so that a new stop cannot go without its sentence.
Refusal refusalOf(int32_t result, const WaveFile& wave);

// A chunk id as it may be printed: printable ASCII as it stands, every other byte as \xHH.
std::string chunkIdText(uint32_t id);
