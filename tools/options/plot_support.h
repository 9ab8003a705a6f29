// Whether this build of the tool draws pictures (--plot), which needs a drawing library that
// Debian has for Linux only.
#pragma once

#include <string>

// Empty where --plot draws; otherwise the sentence that refuses it, for a musician.
std::string plotUnavailable();
