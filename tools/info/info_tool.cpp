/*
 * Takes an --info command line from its arguments to an exit code. Once the options are parsed,
 * infoFiles turns the names into a list, and each entry gets its verdict from checkNamed and is
 * printed by tell before the next is looked at. The JSON array is written in pieces: tell opens it
 * or adds the comma, and runInfoTool closes it after the loop, so `first` must change right after
 * the first tell. A failed write overrides the verdicts in the exit code.
 */
#include "info_tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "descriptor_stream.h"
#include "file_info.h"
#include "info_files.h"
#include "json_report.h"
#include "number_options.h"
#include "playable_check.h"
#include "standard_input.h"
#include "standard_stream.h"
#include "terminal.h"
#include "tool_messages.h"
#include "usage_error.h"

namespace {

constexpr int kSomeRefused = 1;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Sets only the reason and the words; `ok` and the other fields keep PlayableFile's defaults.
PlayableFile refused(Reason reason, const std::string& problem) {
  PlayableFile file;
  file.reason = reason;
  file.problem = problem;
  return file;
}

// Standard input is saved to a file first, as for a render; the module reads files only.
PlayableFile checkNamed(const NamedFile& named, std::istream& in) {
  // Has to come first: an entry refused by infoFiles may have an empty path, which must not reach
  // checkPlayable.
  if (!named.problem.empty()) return refused(named.reason, named.problem);
  if (named.path != kStandardStream) return checkPlayable(named.path, Measure::Levels);
  if (platform::standardInputIsTerminal()) {
    return refused(Reason::Terminal,
                   "is the terminal, which holds no file: give one with < FILE.wav or a pipe");
  }
  SavedInput saved;
  std::string error;
  if (!saved.save(in, error)) return refused(Reason::Unreadable, "cannot be read: " + error);
  // The check runs while `saved` is still in scope, and its result is returned by value.
  return checkPlayable(saved, Measure::Levels);
}

// Written out file by file, so that a batch shows what it has found so far.
void tell(const std::string& name, const PlayableFile& file, const InfoSettings& settings,
          bool json, bool first, std::ostream& out) {
  if (!json) {
    out << infoText(name, file, settings) << '\n';
    return;
  }
  // The separator goes before an object, not after it, as the last file is not known here: two
  // files give "[", the first, ",", the second, and the caller adds "]".
  out << (first ? "[\n" : ",\n") << jsonReport(infoJson(name, file, settings));
}

}  // namespace

bool asksForInfo(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
  bool recursive = false;
  int32_t hostRate = 0;
  app.failure_message(usageFailure);
  // Options begin with - on Windows too, where CLI11 would take /path/name.wav for one.
  app.allow_windows_style_options(false);
  app.add_flag("--info", "Tell about the files instead of rendering");
  app.add_option("files", files,
                 std::string("The WAVE files, or folders of them; ") + standardInputHelp())
      ->option_text("FILE.wav|FOLDER...");
  app.add_flag("--json", json, "Print a JSON array with one object a file, for scripts");
  app.add_flag("--recursive", recursive, "Look for .wav files in the folders inside FOLDER too");
  addRateOption(app, hostRate,
                "The host's sample rate: the play length at it, and a warning when the file's "
                "rate is above it");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help by throwing; exit prints the text and answers 0 for it, and its
    // other codes all become 2.
    return app.exit(error, out, err) == 0 ? 0 : kUsage;
  }
  if (files.empty()) {
    err << usageProblem("--info: name one or more WAVE files to tell about");
    return kUsage;
  }
  if (std::find(files.begin(), files.end(), "") != files.end()) {
    err << usageProblem("--info: an empty name names no file");
    return kUsage;
  }
  InfoSettings settings;
  // 0 stands for no rate given, and then the settings keep their own default.
  if (hostRate != 0) settings.hostRate = hostRate;
  bool allPlay = true;
  bool first = true;
  for (const NamedFile& named : infoFiles(files, recursive)) {
    PlayableFile file;
    try {
      file = checkNamed(named, in);
    } catch (const std::exception& error) {
      // Caught inside the loop, so that one file's failure becomes its own refusal and the files
      // after it are still told about.
      file = refused(Reason::Internal, std::string("could not be looked at: ") + error.what());
    }
    allPlay = allPlay && file.ok;
    tell(named.shown, file, settings, json, first, out);
    first = false;
    if (!out) break;  // the rest would go nowhere
  }
  // `first` is still true only when the list was empty, and then no "[" has been written yet.
  if (json) out << (first ? "[]\n" : "\n]\n");
  // A report cut short is no report: a script must not take it for a whole one.
  if (!out.flush()) {
    // Reached even when all the files play: the flush brings out a write error that buffering had
    // held back.
    ToolMessages(err).fail("--info: standard output cannot be written: " +
                           streamFailure(out, "a write failed"));
    return kFailed;
  }
  return allPlay ? 0 : kSomeRefused;
}
