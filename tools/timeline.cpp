/*
 * Turns timeline text into points, and points into a signal of one float per sample. Parsing
 * splits the text at commas, reads each item and refuses points out of order; bad text ends in
 * std::invalid_argument with a message meant for the user. For the signal, the points are first
 * flattened into changes of value at sample positions, and the stretches between them are then
 * filled with held or ramped values. The signal ends at the last change and is not padded to the
 * length of a render.
 */
#include "timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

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

// The whole word must be a number: strtod stops at the x of 5x, which leaves end short of the
// terminator. It also accepts inf and nan, which the finiteness test refuses. The text in what
// completes the message.
double number(const std::string& text, const std::string& what) {
  const std::string word = trimmed(text);
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (word.empty() || *end != '\0' || !std::isfinite(value)) {
    throw std::invalid_argument("'" + word + "' is not a " + what);
  }
  return value;
}

// Semitones become volts at once, so later code knows volts only: -12st gives 5 - 12/12 = 4 V, one
// octave down.
double volts(std::string text, bool allowSemitones) {
  text = trimmed(text);
  if (endsWith(text, "st")) {
    if (!allowSemitones) throw std::invalid_argument("semitones ('" + text + "') suit only Pitch");
    const double semitones = number(text.substr(0, text.size() - 2), "number of semitones");
    return kRecordedPitchVolts + semitones / kSemitonesPerVolt;
  }
  // The unit is optional, and a blank before it does no harm because number trims again.
  if (endsWith(text, "V") || endsWith(text, "v")) text.pop_back();
  return number(text, "value in volts");
}

double seconds(const std::string& text) {
  const double time = number(text, "time in seconds");
  if (time < 0.0) throw std::invalid_argument("the time " + trimmed(text) + " lies before 0");
  return time;
}

// A colon decides the split even when a tilde is present, so 1~2:3 is refused when 1~2 fails as a
// time. For 1+0.01:10 the part before the colon gives time 1 and length 0.01, and the part after
// it 10 V. The plus is looked for only before the colon, so a value may carry a sign.
TimelinePoint pointFrom(const std::string& item, bool allowSemitones) {
  TimelinePoint point;
  const auto colon = item.find(':');
  const auto tilde = item.find('~');
  if (colon == std::string::npos && tilde == std::string::npos) {
    throw std::invalid_argument("'" + item +
                                "' is neither TIME:VALUE, TIME~VALUE nor TIME+LENGTH:VALUE");
  }
  const auto split = colon != std::string::npos ? colon : tilde;
  std::string when = item.substr(0, split);
  point.volts = volts(item.substr(split + 1), allowSemitones);
  if (split == tilde) {
    point.kind = TimelinePoint::Ramp;
  } else if (const auto plus = when.find('+'); plus != std::string::npos) {
    point.kind = TimelinePoint::Pulse;
    point.length = number(when.substr(plus + 1), "pulse length in seconds");
    if (point.length <= 0.0) throw std::invalid_argument("a pulse needs a length above 0");
    when = when.substr(0, plus);
  }
  point.time = seconds(when);
  return point;
}

double endOf(const TimelinePoint& point) { return point.time + point.length; }

// Gives at least one item, and an empty one for empty text or between two commas; the caller
// refuses those. Without a further comma the length passed to substr is far too large, which takes
// the rest of the text.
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

Timeline Timeline::parse(const std::string& text, bool allowSemitones) {
  const std::vector<std::string> parts = items(text);
  Timeline timeline;
  // A lone value is a constant, stored as a step at time 0. Empty text comes this way too and is
  // refused as not being a value in volts.
  if (parts.size() == 1 && parts[0].find_first_of(":~") == std::string::npos) {
    timeline.points_.push_back({TimelinePoint::Step, 0.0, 0.0, volts(parts[0], allowSemitones)});
    return timeline;
  }
  for (const std::string& part : parts) {
    if (part.empty()) throw std::invalid_argument("an empty point in '" + text + "'");
    const TimelinePoint point = pointFrom(part, allowSemitones);
    // Measured against the end of a pulse, not its start: after 0+1:10 a point at 0.5 is refused
    // and one at 1 is accepted. Equal times pass, and the later point then wins.
    if (!timeline.points_.empty() && point.time < endOf(timeline.points_.back())) {
      throw std::invalid_argument("'" + part + "' comes before the point ahead of it ends");
    }
    timeline.points_.push_back(point);
  }
  return timeline;
}

double Timeline::endTime() const { return points_.empty() ? 0.0 : endOf(points_.back()); }

namespace {

// A change of value at one sample, with or without a ramp leading up to it.
struct Breakpoint {
  int64_t sample;
  double volts;
  bool ramp;
};

int64_t sampleAt(double time, double sampleRate) {
  return static_cast<int64_t>(std::llround(time * sampleRate));
}

// held is the value a pulse falls back to, so a pulse leaves it unchanged. At 10 Hz, 0:2,1+0.5:10
// gives 2 V at sample 0, 10 V at sample 10 and 2 V again at sample 15.
std::vector<Breakpoint> breakpoints(const std::vector<TimelinePoint>& points, double sampleRate,
                                    double restingVolts) {
  std::vector<Breakpoint> found;
  double held = restingVolts;
  for (const TimelinePoint& point : points) {
    const int64_t at = sampleAt(point.time, sampleRate);
    found.push_back({at, point.volts, point.kind == TimelinePoint::Ramp});
    if (point.kind == TimelinePoint::Pulse) {
      // However short, a pulse lasts a sample, or the module would never see it.
      found.push_back({std::max(at + 1, sampleAt(endOf(point), sampleRate)), held, false});
    } else {
      held = point.volts;
    }
  }
  return found;
}

}  // namespace

std::vector<float> Timeline::samples(double sampleRate, float restingSignal) const {
  // Signals carry a tenth of the voltage, so 1.0 stands for 10 V.
  const double restingVolts = restingSignal * 10.0;
  const std::vector<Breakpoint> changes = breakpoints(points_, sampleRate, restingVolts);
  std::vector<float> signal;
  double value = restingVolts;
  // At 4 Hz, 0:0,1~10 has changes at samples 0 and 4. The ramp writes 0, 2.5, 5 and 7.5 V as 0,
  // 0.25, 0.5 and 0.75, and the line after the loop adds the 1.0 it arrives at.
  for (const Breakpoint& change : changes) {
    const auto from = static_cast<int64_t>(signal.size());
    // Zero for two changes at one sample, and negative when a pulse stretched to a full sample
    // reaches past the next point. Nothing is written then, the division by span is not reached,
    // and the later value takes over.
    const int64_t span = change.sample - from;
    for (int64_t i = 0; i < span; ++i) {
      const double volts = change.ramp ? value + (change.volts - value) * i / span : value;
      signal.push_back(static_cast<float>(volts / 10.0));
    }
    value = change.volts;
  }
  // Without any points this is the whole signal: one sample at the resting value.
  signal.push_back(static_cast<float>(value / 10.0));
  return signal;
}
