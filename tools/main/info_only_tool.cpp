/*
 * Sorts a command line into three outcomes: an --info request goes whole to runInfoTool, --help
 * and --version are answered through CLI11, and anything else is refused as a usage error. The
 * parser here serves only the last two, so the --info test has to come before it.
 */
#include "info_only_tool.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "info_tool.h"
#include "program_path.h"
#include "tool_version.h"
#include "usage_error.h"

namespace {

constexpr int kUsage = 2;

constexpr const char* kWhatItLacks =
    "This build of quorrel-render checks files and renders nothing: rendering to WAVE, CSV\n"
    "and PNG files needs cairo, which it is built without, and it does not read standard\n"
    "input (-). The Linux build renders.";

}  // namespace

int runInfoOnlyTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                    std::ostream& err) {
  // Only a warning: the run goes on, as other names on the line may be intact.
  if (!platform::commandLineFitsArgv()) {
    err << "quorrel-render: warning: the command line holds characters that the system's code "
           "page lacks, and Windows passed a look-alike or '?' for each: a file named with one "
           "is not found, and the module could not open it either; rename such files and "
           "folders\n";
  }
  if (asksForInfo(argc, argv)) return runInfoTool(argc, argv, in, out, err);
  CLI::App app(
      "Says for each WAVE file whether the Quorrel module plays it, and why not:\n"
      "  quorrel-render --info FILE.wav... [--json]",
      "quorrel-render");
  app.footer(std::string("\n") + kWhatItLacks);
  app.failure_message(usageFailure);
  // Options begin with - on Windows too, where CLI11 would take /path/name.wav for one.
  app.allow_windows_style_options(false);
  std::string module;
  // Declared for the help text; a line with --info before any "--" has already left above.
  app.add_flag("--info", "Tell about the files (see --info --help)");
  addVersionOptions(app, module);
  // A render's names and options are unknown to this parser; kept as extras, they can be quoted in
  // the refusal below.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --version comes this way too, as its callback throws from inside parse.
    return exitCodeAfter(error, app.exit(error, out, err));
  }
  std::string given;
  // Each extra brings its own leading space: a.wav and b.wav give "a render was asked for: a.wav
  // b.wav".
  for (const std::string& extra : app.remaining()) given += " " + extra;
  err << usageProblem((given.empty() ? "nothing to do without --info or --version"
                                     : "a render was asked for:" + given) +
                      "\n" + kWhatItLacks);
  return kUsage;
}
