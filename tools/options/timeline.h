// A timeline for one audio input as a user writes it on the command line: a constant
// ("5"), or points in seconds that step ("1:10"), ramp ("4~6") or pulse ("2+0.01:10",
// back to the value before after 0.01 s). Values are volts; with semitones allowed,
// "-12st" is an octave below the recorded pitch.
#pragma once

#include <string>

#include "input_timeline.h"

// The longest render the tool makes, and so the latest time a timeline may name.
constexpr double kLongestRenderSeconds = 24.0 * 3600.0;

// Throws std::invalid_argument with a message fit for the user.
InputTimeline parseTimeline(const std::string& text, bool allowSemitones);
