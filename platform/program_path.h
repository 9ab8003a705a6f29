// Where the running program lies, so that a tool finds what is installed beside it, and
// what its command line could not hand it.
#pragma once

#include <string>

namespace platform {

// The full name of `name` in the folder that holds the running program, in the form the
// system's narrow file functions take (on Windows, the ANSI code page); `name` alone when
// the system cannot say where the program is.
std::string besideProgram(const std::string& name);

// False when the program's command line holds a character that the narrow argv cannot
// carry: on Windows, one outside the ANSI code page, for which the system passes a
// look-alike or '?'.
bool commandLineFitsArgv();

}  // namespace platform
