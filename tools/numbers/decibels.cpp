#include "decibels.h"

#include <cmath>

namespace {

constexpr double kSqrtHalf = 0.70710678118654752440;
// log10(2) split so that a binary exponent times the high part is exact.
constexpr double kLog10Of2High = 3.01029995663611771306e-01;  // 0x3FD34413509F6000
constexpr double kLog10Of2Low = 3.69423907715893078616e-13;
constexpr double kOneOverLn10 = 4.34294481903251827651e-01;

// ln(m) for m in [sqrt(1/2), sqrt(2)) as 2 atanh(s), s = (m - 1) / (m + 1): |s| < 0.172, so
// s^2 < 0.0295 and eleven terms take the series below half a unit of its first.
double lnNearOne(double m) {
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double tail = 0.0;
  for (int k = 23; k >= 3; k -= 2) tail = s2 * (1.0 / k + tail);
  return 2.0 * s + 2.0 * s * tail;
}

}  // namespace

double portableLog10(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // exact: x = m 2^exponent, m in [1/2, 1)
  if (m < kSqrtHalf) {
    m *= 2.0;
    --exponent;
  }
  const double e = exponent;
  return e * kLog10Of2High + (e * kLog10Of2Low + kOneOverLn10 * lnNearOne(m));
}

std::optional<double> decibels(double level) {
  if (level <= 0.0) return std::nullopt;
  return 20.0 * portableLog10(level);
}
