// quorrel-render from its command line to its exit code, with its streams handed in
// so that tests can run it in-process and read what it says.
#pragma once

#include <iosfwd>

int runRenderTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
