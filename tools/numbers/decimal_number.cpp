#include "decimal_number.h"

#include <charconv>
#include <cmath>

namespace {

// std::from_chars reads neither blanks nor hexadecimal without being told, but it takes no
// leading '+' either, which a user may well write.
template <typename Number>
std::optional<Number> whole(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  Number value{};
  const auto [end, failed] = std::from_chars(first, last, value);
  if (failed != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> decimalNumber(const std::string& text) {
  const std::optional<double> value = whole<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int64_t> wholeDecimal(const std::string& text) { return whole<int64_t>(text); }
