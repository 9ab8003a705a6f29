// Whether the outputs a render is asked for may be written: none may replace a file the
// render reads or runs (output_files.h).
#pragma once

#include <string>
#include <vector>

#include "render_options.h"

// Empty when every output may be written; otherwise the problem, for the user. library is
// the module library the render loads; standardOutput the descriptor behind "-", or -1.
std::string renderOutputProblem(const RenderOptions& options, const std::string& library,
                                int standardOutput);

// What the user should know of the outputs before they are replaced: other names of a file
// that keep the old one, and files that earlier renders cut off left beside them.
std::vector<std::string> renderOutputWarnings(const RenderOptions& options);
