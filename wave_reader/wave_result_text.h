// The results of WaveFile::open told in words, for tools that say why a file does not play:
// the module itself stays silent on such a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "format_check.h"
#include "refusal_reasons.h"
#include "walk_stop.h"

class WaveFile;

// What the result says of the file, as the end of a sentence that begins with its name
// ("a.wav is not a WAVE file"). A value that is no result code is named with its number.
std::string waveResultText(int32_t code);

// Why a fmt body is refused, in the same form, with the values that the body holds.
std::string formatProblemText(FormatProblem problem, const uint8_t (&format)[FORMAT_BYTES]);
// Its reason in the table of reasons (Float, Channels...), none for FormatProblem::None.
std::optional<Reason> formatProblemReason(FormatProblem problem,
                                          const uint8_t (&format)[FORMAT_BYTES]);

// A sentence a user reads, and the reason whose code scripts can rely on across releases.
struct Refusal {
  std::optional<Reason> reason;  // Reason::DataBeforeFmt
  std::string text;              // as waveResultText: the end of a sentence after the file's name
};

// Why open refused the file, from its result and where its walk stopped; no reason for
// WAVE_OK. One switch over the stops, so that a new stop cannot go without its sentence.
Refusal refusalOf(int32_t result, const WaveFile& wave);

// A chunk id as it may be printed: printable ASCII as it stands, every other byte as \xHH.
std::string chunkIdText(uint32_t id);
