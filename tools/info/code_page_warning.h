// The warning that a file named on the command line did not reach the tool as typed: on
// Windows, a name with a character outside the ANSI code page arrives as a look-alike or '?',
// and names another file or none, as it would for the module.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "command_line.h"

// The warning, or empty when every argument that names a file came as typed. The program's own
// name, an option's name and a value that names no file (a rate, a timeline) are no concern.
std::string codePageWarning(const std::vector<platform::TypedArgument>& arguments);

// The warning for this run's own command line, on standard error.
void warnOfNamesOutsideCodePage(int argc, const char* const* argv, std::ostream& err);
