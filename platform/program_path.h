// Where the running program lies, so that a tool finds what is installed beside it.
#pragma once

#include <string>

namespace platform {

// The full name of `name` in the folder that holds the running program, in the form the
// system's narrow file functions take (on Windows, the ANSI code page); `name` alone when
// the system cannot say where the program is.
std::string besideProgram(const std::string& name);

}  // namespace platform
