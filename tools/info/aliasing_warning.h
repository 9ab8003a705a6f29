// Whether the module aliases a file at the host's rate, and the warning --info --rate and the
// render both give of it: the module steps through the file without a filter.
#pragma once

#include <cstdint>
#include <string>

// Empty unless what the file holds comes out above half the host's rate. `octaves` is the
// highest pitch the file plays at, in octaves from the recorded one (0: as recorded).
std::string aliasingWarning(uint32_t fileRate, int32_t hostRate, double octaves = 0.0);
