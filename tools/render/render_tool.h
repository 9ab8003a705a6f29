// quorrel-render from its command line to its exit code, with its streams handed in
// so that tests can run it in-process and read what it says.
#pragma once

#include <iosfwd>

// "-" as the input reads `in`, "-" as the output writes the WAVE stream to `out`. A
// progress bar is drawn on err only when `terminal` says err is a terminal. outDescriptor
// is the file descriptor behind `out`, which no file the render reads may be, or -1 when
// `out` has none.
int runRenderTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                  std::ostream& err, bool terminal, int outDescriptor = -1);
