/*
 * Builds two lists from the options, the outputs to write and the files the render depends on, and
 * hands both to outputProblem for the verdict. The warnings walk the same list of outputs, so an
 * output added to namedOutputs reaches both the check and the warnings. Warnings are gathered over
 * the whole list rather than ending at the first.
 */
#include "render_output_check.h"

#include <unistd.h>

#include <vector>

#include "found_file.h"
#include "output_files.h"
#include "pending_file.h"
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
    return used;
  }
  // `- < in.wav`: a file the shell opened is as much the input as one named.
  const auto behind = findOpenFile(STDIN_FILENO);
  // A pipe or a terminal on standard input adds no entry, so the list keeps just the library and
  // the program. For a regular file the descriptor goes along, since "-" names no path.
  if (behind && behind->kind == FoundFile::Kind::Regular) {
    used.insert(used.begin(), {kStandardStream,
                               "the input file on standard input, which the render would overwrite",
                               STDIN_FILENO});
  }
  return used;
}

}  // namespace

std::string renderOutputProblem(const RenderOptions& options, const std::string& library,
                                int standardOutput) {
  return outputProblem(usedFiles(options, library), namedOutputs(options), standardOutput);
}

std::vector<std::string> renderOutputWarnings(const RenderOptions& options) {
  std::vector<std::string> warnings;
  for (const NamedOutput& output : namedOutputs(options)) {
    // One output can give several warnings: one for its hard links and one for each leftover.
    if (std::string warning = hardLinkWarning(output.path); !warning.empty()) {
      warnings.push_back(warning);
    }
    for (const std::string& leftover : leftoversOf(output.path)) {
      warnings.push_back(output.path + ": " + leftover +
                         " is what a render of it that was cut off left behind; remove it");
    }
  }
  return warnings;
}
