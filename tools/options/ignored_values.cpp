/*
 * Turns values and settings that the module ignores or alters into sentences for the user. For a
 * timeline input, the option's row in kLimits gives two range tests and the text for each side;
 * --gate and --rewind have no row and so get no range warning, though a gate that stays closed is
 * caught apart. Each side reports just its first point outside the range. The list settings are
 * judged separately, from Use File Loop and Repeat together with what the file stores.
 */
#include "ignored_values.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "pin_options.h"
#include "pitch_range.h"

namespace {

constexpr const char* kPitchIgnored =
    "the module ignores it and keeps the play rate it had (before any other Pitch: one file "
    "frame per output sample, whatever the file's rate)";

struct Limits {
  // Compared with GivenInput::option as whole text, so a spelling that differs silently drops the
  // row's warnings.
  const char* option;
  // Whether a value lies below or above what the module takes as it is.
  bool (*isBelow)(double volts);
  bool (*isAbove)(double volts);
  const char* range;
  // What the module does with a value below low and above high; null when nothing to say.
  const char* below;
  const char* above;
  // Null falls back to the text without Repeat, so a null here cannot silence a side under Repeat
  // alone.
  const char* belowRepeat;  // with Repeat On, where it differs
  const char* aboveRepeat;
};

bool belowZero(double volts) { return volts < 0.0; }
bool aboveTen(double volts) { return volts > 10.0; }

const Limits kLimits[] = {
    {"--pitch", pitchBelowTaken, pitchAboveTaken, "-10 V to under 10 V", kPitchIgnored,
     kPitchIgnored, nullptr, nullptr},
    {"--start-adj", belowZero, aboveTen, "0 to 10 V", "the module takes it as 0 V",
     "it puts the start past the file's last frame, so nothing plays", nullptr,
     "it puts the start past the file's last frame: play runs on to End Adj, then wraps to "
     "there and stays silent"},
    {"--end-adj", belowZero, aboveTen, "0 to 10 V",
     "it puts the end before the file's first frame, so nothing plays",
     "the module takes it as 10 V",
     "it puts the end before the file's first frame: the output "
     "holds the frame at Start Adj",
     nullptr},
    {"--file-pos", belowZero, aboveTen, "0 to 10 V",
     "it moves the position before the file's first frame, where nothing plays",
     "it moves the position past the file's last frame, where nothing plays", nullptr,
     "it moves the position past the file's last frame, from where play wraps to the start of "
     "the range"},
};

std::string voltsText(double volts) {
  // Four significant digits, not four decimals: 12.3456 is written as "12.35 V".
  std::ostringstream text;
  text << std::setprecision(4) << volts << " V";
  return text.str();
}

void warnSide(const GivenInput& input, const Limits& limits, bool low, const char* what,
              std::vector<std::string>& warnings) {
  const auto& points = input.timeline.points();
  // The first in the timeline's order, not the furthest out: for --start-adj 0:11,1:12 the warning
  // names 11 V.
  const auto outside = std::find_if(points.begin(), points.end(), [&](const TimelinePoint& p) {
    return low ? limits.isBelow(p.volts) : limits.isAbove(p.volts);
  });
  if (outside == points.end() || what == nullptr) return;
  warnings.push_back(input.option + " " + input.text + ": " + voltsText(outside->volts) +
                     " lies outside " + limits.range + "; " + what);
}

// A gate at 0 V from first to last never starts play, in either gate mode.
void warnOfClosedGate(const GivenInput& input, std::vector<std::string>& warnings) {
  const auto& points = input.timeline.points();
  // One point at any other value, a pulse or a negative voltage included, is enough to drop the
  // warning.
  const bool closed = std::all_of(points.begin(), points.end(),
                                  [](const TimelinePoint& p) { return p.volts == 0.0; });
  if (input.option != "--gate" || !closed) return;
  warnings.push_back(input.option + " " + input.text +
                     ": the gate stays at 0 V for the whole render, so nothing plays");
}

}  // namespace

std::vector<std::string> ignoredSettingWarnings(const std::map<std::string, int32_t>& lists,
                                                const PlayableFile& file) {
  std::vector<std::string> warnings;
  // The file's loop warnings are left out here as well, since they matter only when its loop is
  // asked for.
  if (!listOn(lists, "Use File Loop")) return warnings;
  if (!listOn(lists, "Repeat")) {
    warnings.push_back(
        "--use-file-loop on does nothing with --repeat off: the file's loop is used only to "
        "repeat");
    return warnings;
  }
  if (!file.hasLoop) {
    warnings.push_back(
        "--use-file-loop on: the file stores no loop, so Repeat goes over the whole file");
  }
  for (const std::string& warning : file.loopWarnings) warnings.push_back(warning);
  return warnings;
}

std::vector<std::string> ignoredValueWarnings(const std::vector<GivenInput>& inputs, bool repeat) {
  std::vector<std::string> warnings;
  for (const GivenInput& input : inputs) {
    warnOfClosedGate(input, warnings);
    for (const Limits& limits : kLimits) {
      if (input.option != limits.option) continue;
      // With Repeat on, --start-adj 12 gets the aboveRepeat text, while --pitch 12 has none and
      // keeps kPitchIgnored.
      const char* low = repeat && limits.belowRepeat ? limits.belowRepeat : limits.below;
      const char* high = repeat && limits.aboveRepeat ? limits.aboveRepeat : limits.above;
      warnSide(input, limits, true, low, warnings);
      warnSide(input, limits, false, high, warnings);
    }
  }
  return warnings;
}
