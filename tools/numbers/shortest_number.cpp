#include "shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Plain decimals from 1e-4 up to 15 digits before the point; exponents beyond.
constexpr int kLowestPlain = -4;
constexpr int kMostPlainDigits = 15;

std::string exponentText(int exponent) {
  std::string text = exponent < 0 ? "-" : "+";
  const std::string digits = std::to_string(std::abs(exponent));
  return text + (digits.size() < 2 ? "0" : "") + digits;
}

// digits d1 d2 ... dn times 10^(point - n): the decimal point stands after the point-th digit.
std::string laidOut(const std::string& digits, int point) {
  const int count = static_cast<int>(digits.size());
  if (count <= point && point <= kMostPlainDigits) {
    return digits + std::string(point - count, '0') + ".0";
  }
  if (0 < point && point <= kMostPlainDigits) {
    return digits.substr(0, point) + "." + digits.substr(point);
  }
  if (kLowestPlain < point && point <= 0) return "0." + std::string(-point, '0') + digits;
  const std::string mantissa = count == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
  return mantissa + "e" + exponentText(point - 1);
}

}  // namespace

std::string shortestNumber(double value) {
  if (!std::isfinite(value)) return "null";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0.0) return sign + "0.0";
  // The C++ library's shortest form, exact by its definition on every system, as d.ddde+XX.
  char text[32];
  const auto [end, failed] =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  if (failed != std::errc()) return "null";
  const std::string written(text, end);
  const size_t e = written.find('e');
  std::string digits = written.substr(0, 1);
  if (e > 1) digits += written.substr(2, e - 2);
  const int exponent = std::atoi(written.c_str() + e + 1);
  return sign + laidOut(digits, exponent + 1);
}
