// The module's texts copied out of its records, so that they outlive the call that
// handed them over; a null pointer reads as no text.
#pragma once

#include <string>

inline std::string copiedText(const char* text) { return text != nullptr ? text : ""; }
