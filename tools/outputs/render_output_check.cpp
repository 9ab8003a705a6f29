#include "render_output_check.h"

#include <vector>

#include "output_files.h"
#include "standard_stream.h"

namespace {

std::vector<NamedOutput> namedOutputs(const RenderOptions& options) {
  std::vector<NamedOutput> outputs = {{"-o", options.output, true}};
  if (!options.csv.empty()) outputs.push_back({"--csv", options.csv, false});
  if (!options.plot.empty()) outputs.push_back({"--plot", options.plot, true});
  return outputs;
}

// What the render reads or runs, which no output may replace.
std::vector<UsedFile> usedFiles(const RenderOptions& options, const std::string& library) {
  std::vector<UsedFile> used = {
      {library, "the module library, which the render loads"},
      {runningProgram(), "the program of quorrel-render itself"},
  };
  if (options.input != kStandardStream) {
    used.insert(used.begin(), {options.input, "the input file, which the render would overwrite"});
  }
  return used;
}

}  // namespace

std::string renderOutputProblem(const RenderOptions& options, const std::string& library,
                                int standardOutput) {
  return outputProblem(usedFiles(options, library), namedOutputs(options), standardOutput);
}
