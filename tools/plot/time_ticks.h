// The ticks of a plot's time axis and their labels, for a signal of any length.
#pragma once

#include <string>

// The time axis's step in seconds and the unit its labels are written in: 1, 2 or 5
// times a power of ten, about ten across, never less than a sample apart; from a minute
// on, steps a clock reads (10 s, 15 s, 30 s, 1, 2, 5, 10, 15, 30 minutes, 1 or 2 hours)
// labelled as a clock, m:ss (h:mm:ss from an hour).
struct TimeTicks {
  double step;     // seconds
  double perUnit;  // seconds per unit of the labels; 0 for clock labels
  const char* unit;
};
TimeTicks timeTicks(double seconds, double sampleRate);
// A tick's label: "250 ms", "1.5 s", "9:30", "1:05:00".
std::string tickLabel(double seconds, const TimeTicks& ticks);
