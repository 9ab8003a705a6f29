// quorrel-render --info FILE...: whether the module will play each file, and what it sees in
// it, one line a file (or JSON), with an exit code that says whether all of them play.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// True when the command line asks for --info (before any "--"); the others go to the render.
bool asksForInfo(int argc, const char* const* argv);

// argv as given to the tool, --info among them; a file named - is read from `in`. 0 when every
// file plays, 1 when one does not, 2 for a usage error.
int runInfoTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err);
