#include "number_options.h"

#include <optional>

#include "decimal_number.h"

// CLI11's own range check prints its limits as doubles, which for the top of an int is a
// number of 309 digits, and reads " 44100" and "0x3e8" as numbers.
CLI::Validator wholeNumber(long low, long high, const std::string& what) {
  return CLI::Validator(
      [=](const std::string& text) -> std::string {
        const std::optional<int64_t> value = wholeDecimal(text);
        if (!value) return "'" + text + "' is not a whole number";
        if (*value >= low && *value <= high) return "";
        return text + " is outside " + std::to_string(low) + " to " + std::to_string(high) + " " +
               what;
      },
      "");
}

CLI::Option* addRateOption(CLI::App& app, int32_t& rate, const std::string& help) {
  return app.add_option("--rate", rate, help)
      ->check(wholeNumber(1000, 768000, "Hz"))
      ->option_text("HZ");
}
