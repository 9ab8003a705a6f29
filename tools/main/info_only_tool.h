// quorrel-render as the Windows build has it: the checks (--info, --json, --version) without
// the render, whose WAVE, CSV and PNG writers need libraries that build for Linux only.
#pragma once

#include <iosfwd>

// As runRenderTool, with every render refused as a usage error (exit code 2).
int runInfoOnlyTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                    std::ostream& err);
