// --json's objects written out, laid out as nlohmann's dump(2) lays them, but with every float
// in its shortest exact form from our own code: the library's own shortest search gives a 17th
// digit to some numbers that 16 hold.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Indented by two spaces a level, starting at `depth` levels; invalid UTF-8 in a string, which
// no text should hold by now, as U+FFFD.
std::string jsonReport(const nlohmann::ordered_json& value, int depth = 0);
