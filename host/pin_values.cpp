/*
 * Turns pin text into typed values and copies them out through an untyped pointer, the datatype
 * choosing both the parser and the width written. Numbers come from strtod or strtol, so text with
 * no leading number becomes zero.
 */
#include "pin_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "module_abi.h"

namespace {

template <typename T>
void store(void* variable, T value) {
  std::memcpy(variable, &value, sizeof value);  // module fields need not be aligned for T
}

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Set only when the whole text is one integer, as a list position is written.
std::optional<long> wholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

// "5" gives 0.5; the division is done in double and narrowed once.
float signalFromVolts(const std::string& text) { return static_cast<float>(number(text) / 10.0); }

int16_t listIndexFromText(const std::string& text, const std::string& items) {
  if (const auto given = wholeNumber(text)) return static_cast<int16_t>(*given);
  int16_t position = 0;
  size_t start = 0;
  // With items "Off,On", "On" fails against "Off", start moves to 4, and the match returns 1. The
  // bound includes size() so that an empty last item is still compared; past it, compare would
  // throw.
  while (start <= items.size()) {
    const size_t comma = std::min(items.find(',', start), items.size());
    if (items.compare(start, comma - start, text) == 0) return position;
    start = comma + 1;
    ++position;
  }
  return 0;
}

bool writeControlVariable(void* variable, int32_t datatype, const std::string& text,
                          const std::string& items, std::string& ownedText) {
  switch (datatype) {
    case DT_ENUM:
      store(variable, listIndexFromText(text, items));
      return true;
    case DT_TEXT:
      ownedText = text;
      // The address is taken after the assignment, which may move the string's buffer.
      store(variable, ownedText.c_str());
      return true;
    case DT_BOOL:
      // Compared as a double before narrowing, so "0.5" stores 1 rather than being cut to 0.
      store(variable, static_cast<uint8_t>(number(text) != 0.0));
      return true;
    case DT_FLOAT:
      store(variable, static_cast<float>(number(text)));
      return true;
    case DT_INT:
      store(variable, static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
      return true;
    default:
      return false;
  }
}
