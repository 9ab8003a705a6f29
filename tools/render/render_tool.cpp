/*
 * Turns a command line into a finished render and an exit code. A command line that asks for file
 * information goes to the info tool; otherwise the options are parsed and one Run carries them
 * through. Run prepares, renders and completes in that order, and each step leaves in the members
 * what the next one needs: the library name, the input and the sample count first, then the start
 * values that go into the plot.
 */
#include "render_tool.h"

#include <filesystem>
#include <ostream>

#include "code_page_warning.h"
#include "info_tool.h"
#include "library_check.h"
#include "module_render.h"
#include "program_path.h"
#include "progress_bar.h"
#include "render_input.h"
#include "render_length.h"
#include "render_output_check.h"
#include "render_outputs.h"
#include "silence_check.h"
#include "system_names.h"
#include "tool_messages.h"
#include "tool_version.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;

// In the system's narrow names, which the module is handed and std::filesystem's narrow strings
// are not on Windows.
std::string absoluteName(const std::string& name) {
  return platform::systemNameOf(fs::absolute(platform::pathOf(name)));
}

// One render: the input and the library checked, the module run with the outputs as its
// sinks, and the outputs completed; each step tells its own failure.
class Run {
 public:
  Run(const RenderOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
      bool terminal, int outDescriptor)
      : options_(options),
        in_(in),
        messages_(err),
        terminal_(terminal),
        outDescriptor_(outDescriptor),
        outputs_(options, out) {}

  // The chain stops at the first step that returns false, so outputs are not completed after a
  // failed check.
  int operator()() { return prepare() && render() && complete() ? 0 : kFailed; }

 private:
  bool prepare() {
    library_ = options_.module.empty() ? moduleLibraryPath("") : absoluteName(options_.module);
    // Needs library_ to be settled first, and comes before the input is taken, so that a bad
    // output name costs no reading.
    const std::string problem = renderOutputProblem(options_, library_, outDescriptor_);
    if (!problem.empty()) return messages_.fail(problem);
    for (const std::string& warning : renderOutputWarnings(options_)) messages_.warn(warning);
    if (!input_.take(options_, in_, messages_) || !checkLibrary()) return false;
    // The default length depends on the input file, so this has to follow input_.take.
    count_ = renderLength(options_, input_.file(), messages_);
    return true;
  }

  bool checkLibrary() const {
    if (!options_.module.empty()) {
      // Checked and reported under the name as typed, not under the absolute one that the render
      // uses.
      const std::string problem = libraryProblem(options_.module);
      return problem.empty() || messages_.fail("--module " + options_.module + ": " + problem);
    }
    const std::string problem = libraryProblem(library_);
    return problem.empty() || messages_.fail("the module library " + library_ + " " + problem +
                                             "; build it, or name another with --module");
  }

  bool render() {
    std::vector<RenderSink*> sinks;
    std::string error;
    if (!outputs_.open(count_, sinks, error)) return messages_.fail(error);
    sinks.push_back(&silence_);
    ProgressBar bar(messages_.stream(), count_, terminal_);
    const bool rendered = renderThroughModule(
        options_, library_, absoluteName(input_.path()), count_,
        [&bar](int64_t done, int64_t) { bar.update(done); }, sinks, start_, error);
    // A sink that failed keeps its own reason, told when it is completed.
    if (!rendered && !error.empty()) return messages_.fail(error);
    // SilenceCheck starts out silent, so a render that was broken off early could look silent;
    // only a full one is judged.
    if (rendered && silence_.silent()) {
      messages_.note(
          "the output is silent throughout (is the gate open and the play range not empty?)");
    }
    // Also reached when a sink failed and error stayed empty; complete then brings out that sink's
    // reason and fails the run.
    return true;
  }

  bool complete() {
    std::string error;
    const PlottedInput plotted{input_.shownName(), input_.path(), input_.file(), start_};
    return outputs_.complete(plotted, error) || messages_.fail(error);
  }

  // Only a reference is kept, so the parsed options must outlive the Run.
  const RenderOptions& options_;
  std::istream& in_;
  const ToolMessages messages_;
  bool terminal_;
  int outDescriptor_;
  RenderInput input_;
  std::string library_;
  int64_t count_ = 0;
  RenderOutputs outputs_;
  SilenceCheck silence_;
  RenderStart start_;
};

}  // namespace

int runRenderTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                  std::ostream& err, bool terminal, int outDescriptor) {
  warnOfNamesOutsideCodePage(argc, argv, err);
  if (asksForInfo(argc, argv)) return runInfoTool(argc, argv, in, out, err);
  const ParseOutcome parsed = parseRenderOptions(argc, argv, out, err);
  // No options means that there is nothing to render, and the parser has already chosen the exit
  // code.
  if (!parsed.options) return parsed.exitCode;
  return Run(*parsed.options, in, out, err, terminal, outDescriptor)();
}
