// Numbers as the command line takes them: decimal only, the whole text and nothing else. The
// C library's readers also take hexadecimal ("0x10"), leading blanks, "inf" and "nan", which
// a user does not mean as a number of seconds or hertz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A finite decimal number with an optional sign, fraction and exponent ("-2.5", "1e3").
std::optional<double> decimalNumber(const std::string& text);
// A decimal whole number with an optional sign, within 64 bits.
std::optional<int64_t> wholeDecimal(const std::string& text);
