// A program's arguments as they were typed, beside the narrow argv that the tools parse:
// on Windows argv holds them in the ANSI code page, and a character outside it arrives as a
// look-alike or '?'.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct TypedArgument {
  std::string text;    // in UTF-8; on POSIX, its bytes
  bool inArgv = true;  // false when argv could not carry it as typed
};

// The arguments after the program's own name, which may lie in a folder of any name: on
// POSIX argv's own; on Windows those of the wide command line that argv was made from.
std::vector<TypedArgument> typedArguments(int argc, const char* const* argv);

}  // namespace platform
