/*
 * Picks a tick step from the signal's length, then writes labels to match; a `perUnit` of 0 is
 * what tells tickLabel() to write clock time.
 */
#include "time_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TimeTicks timeTicks(double seconds, double sampleRate) {
  // The one-sample floor also keeps the logarithm below finite when the length is 0.
  const double rough = std::max(seconds / 10.0, 1.0 / sampleRate);
  constexpr double kMinute = 60.0;
  if (seconds >= kMinute) {
    static const double clockSteps[] = {10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    for (double step : clockSteps) {
      if (step >= rough) return {step, 0.0, "clock"};
    }
    // Beyond 20 hours a tenth exceeds the longest step, so the ticks grow in number instead.
    return {2.0 * 3600.0, 0.0, "clock"};
  }
  // For 3 seconds, rough is 0.3, power 0.1 and mantissa 3, which rounds up to 5: a tick every 0.5
  // s.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / power;
  const double step = (mantissa <= 1.0   ? 1
                       : mantissa <= 2.0 ? 2
                       : mantissa <= 5.0 ? 5
                                         : 10) *
                      power;
  if (seconds >= 1.0) return {step, 1.0, "s"};
  if (seconds >= 1e-3) return {step, 1e-3, "ms"};
  return {step, 1e-6, "\u00b5s"};
}

std::string tickLabel(double seconds, const TimeTicks& ticks) {
  char words[32];
  if (ticks.perUnit > 0.0) {
    std::snprintf(words, sizeof words, "%g %s", seconds / ticks.perUnit, ticks.unit);
    return words;
  }
  // Rounded before it is split, so 59.6 reads 1:00 and not 0:60.
  const auto whole = static_cast<long>(std::lround(seconds));
  if (whole >= 3600) {
    std::snprintf(words, sizeof words, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(words, sizeof words, "%ld:%02ld", whole / 60, whole % 60);
  }
  return words;
}
