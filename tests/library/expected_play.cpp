/*
 * Works out expected samples in double precision, each with a tolerance scaled to float spacing,
 * and compares a rendered channel against them. Callers get the gain from seamGain, pass it to
 * interpolated, and hand the collected results to matchesEverySample.
 */
#include "expected_play.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace {

double ulpAt(double magnitude) {
  const auto size = static_cast<float>(std::fabs(magnitude));
  return std::nextafter(size, INFINITY) - size;
}

constexpr int kUlps = 4;

}  // namespace

ExpectedSample nearly(double value) { return {value, kUlps * ulpAt(value)}; }

ExpectedSample interpolated(const std::vector<float>& channel, double position, double gain) {
  const auto frame = static_cast<size_t>(position);
  const double fraction = position - static_cast<double>(frame);
  const double left = channel.at(frame);
  // A whole position needs no following frame, so the channel's last frame can be asked for
  // without at() throwing.
  const double right = fraction == 0.0 ? left : channel.at(frame + 1);
  const double value = (left + (right - left) * fraction) * gain;
  // Sized by the neighbours, since their rounding errors remain even where the interpolated value
  // nears zero.
  return {value, kUlps * ulpAt(std::max(std::fabs(left), std::fabs(right)))};
}

double seamGain(double position, float repeatStart, float repeatEnd) {
  const auto p = static_cast<float>(position);
  float distance = p;
  // Up to 1000 the distance is the position itself. Beyond, with the repeat end at 2249.25,
  // position 2000 lies 249.25 away and gets about 0.812.
  if (p > 1000.0f) {
    distance = std::fabs(p - repeatEnd);
    if (distance > 1000.0f) distance = std::fabs(p - repeatStart);
  }
  return distance < 1000.0f ? 0.75 + 0.00025 * distance : 1.0;
}

testing::AssertionResult matchesEverySample(const std::vector<float>& actual,
                                            const std::vector<ExpectedSample>& expected) {
  if (actual.size() != expected.size()) {
    return testing::AssertionFailure()
           << actual.size() << " samples where " << expected.size() << " were expected";
  }
  size_t wrong = 0;
  size_t first = 0;
  for (size_t n = 0; n < actual.size(); ++n) {
    // Written as a passing test so that a NaN, which fails every <=, counts as wrong.
    if (std::fabs(actual[n] - expected[n].value) <= expected[n].tolerance) continue;
    if (wrong++ == 0) first = n;
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << std::setprecision(9) << wrong << " samples off, the first at sample " << first << ": "
         << actual[first] << " where " << expected[first].value << " (within "
         << expected[first].tolerance << ") was expected";
}
