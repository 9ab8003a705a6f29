/*
 * Feeds short texts to parseTimeline and compares the points it returns, or the reason it throws,
 * with a table. A text is a lone value, giving one step at time 0, or points split by commas:
 * TIME:VALUE is a step, TIME~VALUE a ramp and TIME+LENGTH:VALUE a pulse. The flag beside a text
 * permits values in semitones. Refused texts go through problemWith, which turns the exception
 * into a string.
 */
#include "timeline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Compares the doubles exactly, so a time or value off by one rounding step fails its row.
bool operator==(const TimelinePoint& a, const TimelinePoint& b) {
  return a.kind == b.kind && a.time == b.time && a.length == b.length && a.volts == b.volts;
}

std::string described(const TimelinePoint& p) {
  std::ostringstream out;
  out << "{kind " << p.kind << ", at " << p.time << " for " << p.length << ", " << p.volts << " V}";
  return out.str();
}

// Returns an empty string for a text that parses. Rows of refused texts look for a non-empty
// reason, so a text wrongly accepted fails there.
std::string problemWith(const std::string& text, bool semitones = false) {
  try {
    parseTimeline(text, semitones);
  } catch (const std::invalid_argument& problem) {
    return problem.what();
  }
  return "";
}

using Kind = TimelinePoint::Kind;

TEST(Timeline, ReadsEachKindOfPointWithItsTimeLengthAndVolts) {
  // A point may start at the very moment a pulse ends: 1 + 0.5 = 1.5 s is accepted here, while 1.2
  // s is refused in the next test. In semitones, 24st gives 5 + 24 / 12 = 7 V.
  const struct {
    const char* text;
    bool semitones;
    std::vector<TimelinePoint> points;
  } cases[] = {
      {"5", false, {{Kind::Step, 0.0, 0.0, 5.0}}},
      {"-2.5V", false, {{Kind::Step, 0.0, 0.0, -2.5}}},
      {"0.2:10, 0.5:0", false, {{Kind::Step, 0.2, 0.0, 10.0}, {Kind::Step, 0.5, 0.0, 0.0}}},
      {"0.1:0,0.5~4", false, {{Kind::Step, 0.1, 0.0, 0.0}, {Kind::Ramp, 0.5, 0.0, 4.0}}},
      {"0:2,0.1+0.2:10", false, {{Kind::Step, 0.0, 0.0, 2.0}, {Kind::Pulse, 0.1, 0.2, 10.0}}},
      {"1+0.5:10,1.5:0", false, {{Kind::Pulse, 1.0, 0.5, 10.0}, {Kind::Step, 1.5, 0.0, 0.0}}},
      // Semitones count from the recorded pitch, 5 V, at 1 V per octave.
      {"-12st", true, {{Kind::Step, 0.0, 0.0, 4.0}}},
      {" +2 ", false, {{Kind::Step, 0.0, 0.0, 2.0}}},
      {"0:1e1,86400:0", false, {{Kind::Step, 0.0, 0.0, 10.0}, {Kind::Step, 86400.0, 0.0, 0.0}}},
      {"0:0st,0.2~24st", true, {{Kind::Step, 0.0, 0.0, 5.0}, {Kind::Ramp, 0.2, 0.0, 7.0}}},
  };
  for (const auto& c : cases) {
    const std::vector<TimelinePoint> points = parseTimeline(c.text, c.semitones).points();
    // Ends the test on a wrong count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(points.size(), c.points.size()) << c.text;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_TRUE(points[i] == c.points[i])
          << c.text << ": point " << i << " is " << described(points[i]);
    }
  }
}

TEST(Timeline, RefusesWhatItCannotReadWithAReasonNamingThePart) {
  const struct {
    const char* text;
    bool semitones;
    const char* reason;
  } cases[] = {
      {"loud", false, "'loud' is not a value in volts"},
      {"", false, "the value in volts is missing"},
      {"1:", false, "in the point '1:', the value in volts is missing"},
      {":5", false, "in the point ':5', the time in seconds is missing"},
      {"0:1,x~6", false, "in the point 'x~6', 'x' is not a time in seconds"},
      {"0:1,,2:0", false, "an empty point"},
      {"-1:5", false, "the time -1 lies before 0"},
      {"1:5,0.5:0", false, "'0.5:0' comes before the point ahead of it ends"},
      {"1+0.5:10,1.2:0", false, "'1.2:0' comes before the point ahead of it ends"},
      {"1+0:10", false, "a pulse needs a length above 0"},
      {"1+a:10", false, "'a' is not a pulse length in seconds"},
      {"0:3st", false, "semitones ('3st') suit only Pitch"},
      {"0:ast", true, "'a' is not a number of semitones"},
      {"0:5,2", false, "'2' is neither TIME:VALUE, TIME~VALUE nor TIME+LENGTH:VALUE"},
      {"0:nan", false, "'nan' is not a value in volts"},
      {"0x5", false, "'0x5' is not a value in volts"},
      {"0x1:5", false, "'0x1' is not a time in seconds"},
      // Beyond the longest render a time counted in samples would overflow.
      {"0:5,1e300:5", false, "the time 1e+300 s lies past 86400 s (24 hours), the longest render"},
      {"86400.5:5", false, "the time 86400.5 s lies past 86400 s"},
      {"1+86400:5", false, "the pulse's end at 86401 s lies past 86400 s"},
  };
  for (const auto& c : cases) {
    // The reason need only occur somewhere in the message, so a row can quote just the part that
    // matters.
    EXPECT_NE(problemWith(c.text, c.semitones).find(c.reason), std::string::npos)
        << "'" << c.text << "' gave: " << problemWith(c.text, c.semitones);
  }
}

}  // namespace
