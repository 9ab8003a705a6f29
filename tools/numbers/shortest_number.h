// A double as the fewest decimal digits that read back as the same double, laid out as JSON
// readers and our reports have always had it: 0.25, 2.0, 1e+21, 1e-07.
#pragma once

#include <string>

// "null" for infinities and NaN, which JSON has no number for.
std::string shortestNumber(double value);
