// Options that take a whole number, checked in the tool's words, and the host's rate, which
// the render and --info both take, so that the two read and refuse it alike.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// A whole number from low to high, in the unit `what`.
CLI::Validator wholeNumber(long low, long high, const std::string& what);

// --rate HZ into `rate`, with the help text of the tool that offers it.
CLI::Option* addRateOption(CLI::App& app, int32_t& rate, const std::string& help);
