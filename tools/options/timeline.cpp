/*
 * Turns the text of a timeline into an InputTimeline, or throws std::invalid_argument for text it
 * cannot take. The text is cut at commas; a single item without ':' or '~' becomes one step at
 * time 0, and otherwise each item is read by namedPoint and pointFrom, whose numbers go through
 * number. Points are appended in the order written, and one that the timeline refuses ends the
 * parse.
 */
#include "timeline.h"

#include <sstream>
#include <stdexcept>

#include "decimal_number.h"

namespace {

// Semitones count from the recorded pitch, 5 V, at 1 V per octave.
constexpr double kRecordedPitchVolts = 5.0;
constexpr double kSemitonesPerVolt = 12.0;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Both messages are built around `what`, so it must be a noun phrase that reads well after "the"
// and after "is not a".
double number(const std::string& text, const std::string& what) {
  const std::string word = trimmed(text);
  if (word.empty()) throw std::invalid_argument("the " + what + " is missing");
  const std::optional<double> value = decimalNumber(word);
  if (!value) throw std::invalid_argument("'" + word + "' is not a " + what);
  return *value;
}

double volts(std::string text, bool allowSemitones) {
  text = trimmed(text);
  if (endsWith(text, "st")) {
    if (!allowSemitones) throw std::invalid_argument("semitones ('" + text + "') suit only Pitch");
    const double semitones = number(text.substr(0, text.size() - 2), "number of semitones");
    // "-12st" gives 5 - 12 / 12 = 4 V, one octave down.
    return kRecordedPitchVolts + semitones / kSemitonesPerVolt;
  }
  // The space in "5 V" is still there once the letter is gone; number trims it.
  if (endsWith(text, "V") || endsWith(text, "v")) text.pop_back();
  return number(text, "value in volts");
}

// A time past the longest render could never be reached, and counted in samples it would
// pass what 64 bits hold.
void checkReachable(double time, const std::string& what) {
  // Written as <= so that a NaN would be refused too, since it compares false.
  if (time <= kLongestRenderSeconds) return;
  std::ostringstream text;
  text << what << " " << time << " s lies past " << kLongestRenderSeconds
       << " s (24 hours), the longest render";
  throw std::invalid_argument(text.str());
}

double seconds(const std::string& text) {
  const double time = number(text, "time in seconds");
  if (time < 0.0) throw std::invalid_argument("the time " + trimmed(text) + " lies before 0");
  checkReachable(time, "the time");
  return time;
}

TimelinePoint pointFrom(const std::string& item, bool allowSemitones) {
  TimelinePoint point;
  const auto colon = item.find(':');
  const auto tilde = item.find('~');
  if (colon == std::string::npos && tilde == std::string::npos) {
    throw std::invalid_argument("'" + item +
                                "' is neither TIME:VALUE, TIME~VALUE nor TIME+LENGTH:VALUE");
  }
  // A colon wins over a tilde, so split equals tilde only when the item has no colon: that alone
  // makes a ramp. The '+' of a pulse is sought only before the split, which leaves "1:+5" a step
  // to +5 V.
  const auto split = colon != std::string::npos ? colon : tilde;
  std::string when = item.substr(0, split);
  point.volts = volts(item.substr(split + 1), allowSemitones);
  if (split == tilde) {
    point.kind = TimelinePoint::Ramp;
  } else if (const auto plus = when.find('+'); plus != std::string::npos) {
    point.kind = TimelinePoint::Pulse;
    point.length = number(when.substr(plus + 1), "pulse length in seconds");
    if (point.length <= 0.0) throw std::invalid_argument("a pulse needs a length above 0");
    // The length must be cut off before seconds reads the rest: "2+0.01:10" becomes time 2, length
    // 0.01 and 10 V.
    when = when.substr(0, plus);
  }
  point.time = seconds(when);
  // The start may be in range while the end is not: 86399+2 ends at 86401 s, past the 86400
  // allowed.
  checkReachable(point.time + point.length, "the pulse's end at");
  return point;
}

// A point's problem told with the point, so that the user sees which one of a list it is.
TimelinePoint namedPoint(const std::string& item, bool allowSemitones) {
  try {
    return pointFrom(item, allowSemitones);
  } catch (const std::invalid_argument& problem) {
    throw std::invalid_argument("in the point '" + item + "', " + problem.what());
  }
}

// Empty items are kept, so that "1:2,,3:4" yields three and the caller can refuse the middle one.
// Empty text yields one empty item, so the result has at least one element.
std::vector<std::string> items(const std::string& text) {
  std::vector<std::string> found;
  size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    found.push_back(trimmed(text.substr(start, comma - start)));
    if (comma == std::string::npos) return found;
    start = comma + 1;
  }
}

}  // namespace

InputTimeline parseTimeline(const std::string& text, bool allowSemitones) {
  const std::vector<std::string> parts = items(text);
  InputTimeline timeline;
  // Empty text also comes here, and volts reports the missing value. "5,6" does not: it has two
  // items, and pointFrom refuses the first for having no time.
  if (parts.size() == 1 && parts[0].find_first_of(":~") == std::string::npos) {
    timeline.append({TimelinePoint::Step, 0.0, 0.0, volts(parts[0], allowSemitones)});
    return timeline;
  }
  for (const std::string& part : parts) {
    if (part.empty()) throw std::invalid_argument("an empty point in '" + text + "'");
    if (!timeline.append(namedPoint(part, allowSemitones))) {
      throw std::invalid_argument("'" + part + "' comes before the point ahead of it ends");
    }
  }
  return timeline;
}
