/*
 * Answers an --info command line with one verdict per name, in the order given. runInfoTool parses
 * the options, passes each name through checkNamed and combines the results into the exit code.
 * Text lines are written as the files are checked, while JSON objects are collected and written as
 * one array at the end.
 */
#include "info_tool.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "file_info.h"
#include "standard_input.h"
#include "usage_error.h"

namespace {

constexpr int kSomeRefused = 1;
constexpr int kUsage = 2;

// Standard input is saved to a file first, as for a render; the module reads files only.
PlayableFile checkNamed(const std::string& path, std::istream& in) {
  // Only the exact name - means standard input; any other name goes to the check as it is.
  if (path != "-") return checkPlayable(path);
  SavedInput saved;
  std::string error;
  if (!saved.save(in, error)) {
    PlayableFile file;
    // Only the words are set; `ok` keeps PlayableFile's default.
    file.problem = "cannot be read: " + error;
    return file;
  }
  // `saved` is still in scope here, so the check finishes before it is destroyed.
  return checkPlayable(saved.path());
}

}  // namespace

bool asksForInfo(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // What follows "--" is a name, even when it reads --info.
    if (arg == "--") return false;
    if (arg == "--info") return true;
  }
  return false;
}

int runInfoTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
  CLI::App app(
      "Says for each WAVE file whether the Quorrel module plays it, and why not, with its "
      "channels, bits, sample rate, length and loop.\nExit code 0 when every file plays, 1 when "
      "one does not.",
      "quorrel-render --info");
  std::vector<std::string> files;
  bool json = false;
  app.failure_message(usageFailure);
  // Options begin with - on Windows too, where CLI11 would take /path/name.wav for one.
  app.allow_windows_style_options(false);
  app.add_flag("--info", "Tell about the files instead of rendering");
  app.add_option("files", files, "The WAVE files; - reads standard input")
      ->option_text("FILE.wav...");
  app.add_flag("--json", json, "Print a JSON array with one object a file, for scripts");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help arrives here as a thrown error too, and exit answers 0 for it; any other code becomes
    // 2.
    return app.exit(error, out, err) == 0 ? 0 : kUsage;
  }
  if (files.empty()) {
    err << usageProblem("--info: name one or more WAVE files to tell about");
    return kUsage;
  }
  bool allPlay = true;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const std::string& path : files) {
    const PlayableFile file = checkNamed(path, in);
    // One refusal settles the exit code, but the loop goes on so that every file is told about.
    allPlay = allPlay && file.ok;
    if (json) {
      list.push_back(infoJson(path, file));
    } else {
      out << infoLine(path, file) << '\n';
    }
  }
  if (json) out << list.dump(2) << '\n';
  return allPlay ? 0 : kSomeRefused;
}
