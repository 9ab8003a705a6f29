/*
 * Turns the command line into a RenderOptions or an exit code. addRenderOptions and addPinOptions
 * bind options to fields of one Parsed, which must stay in place until parsing ends because CLI11
 * writes through those references. Once app.parse has checked the values one by one, collect
 * converts their text and checkOptionsTogether judges combinations. A ParseError from these steps
 * becomes a message and an exit code, and --help leaves the same way, since CLI11 throws for it
 * too. Otherwise the warnings go to err and the options are returned with code 0.
 */
#include "render_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "decimal_number.h"
#include "ignored_values.h"
#include "manual_pointer.h"
#include "number_options.h"
#include "option_checks.h"
#include "pin_options.h"
#include "plot_support.h"
#include "standard_input.h"
#include "standard_stream.h"
#include "tool_messages.h"
#include "tool_version.h"
#include "usage_error.h"

namespace {

constexpr const char* kTimelineHelp =
    "\nTIMELINE: a constant (5) or comma-separated points in seconds: TIME:VALUE steps,\n"
    "TIME~VALUE ramps from the point before, TIME+LENGTH:VALUE pulses and returns.\n"
    "Example: --gate 0:10,2.5:0 --pitch 0:0st,4~-12st --rewind 1+0.01:10\n"
    "\nquorrel-render --info FILE.wav... [--json] renders nothing: it says for each file\n"
    "whether the module plays it, and why not, with its format, length and loop.\n";

// The order must match the formats array in collect, which is indexed by position in this list:
// "24" stands at 2 and gives Pcm24.
const std::vector<std::string> kFormats = {"float", "16", "24"};

struct Parsed {
  RenderOptions options;
  std::map<std::string, std::string> lists;   // option -> choice
  std::map<std::string, std::string> inputs;  // option -> timeline text
  std::string format = "float";
  std::string duration;           // read as text, so that CLI11 does no reading of its own
  std::vector<GivenInput> given;  // the inputs as the user wrote them, for the warnings
};

void addPinOptions(CLI::App& app, Parsed& parsed) {
  for (const ListOption& list : listOptions()) {
    // Indexing adds an empty entry and hands CLI11 a reference to it. A std::map does not move its
    // entries as others are added, so the earlier references stay valid.
    addChoice(app, list.option, parsed.lists[list.option], list.choices,
              std::string("The module's ") + list.pin + " setting");
  }
  for (const InputOption& input : inputOptions()) {
    const bool semitones = input.semitones;
    // The check parses the timeline only to find a problem; collect parses the same text again to
    // keep the result.
    app.add_option(input.option, parsed.inputs[input.option], input.help)
        ->option_text("TIMELINE")
        ->check([semitones](const std::string& text) { return timelineProblem(text, semitones); });
  }
}

void addRenderOptions(CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  app.add_option("input", options.input,
                 std::string("The WAVE file to play; ") + standardInputHelp())
      ->required()
      ->check(nameProblem)
      ->option_text("FILE.wav");
  app.add_option("-o,--output", options.output, "The WAVE file to write; - writes standard output")
      ->required()
      ->check(optionNameProblem)
      ->option_text("FILE.wav");
  addRateOption(app, options.sampleRate,
                "The host's sample rate in Hz, 1000 to 768000; default 44100");
  app.add_option("--block-size", options.blockSize,
                 "Samples per block the host processes, 1 to 65536; default 1024")
      ->check(wholeNumber(1, 1 << 16, "samples"))
      ->option_text("SAMPLES");
  app.add_option("--duration", parsed.duration,
                 "Seconds to render, above 0 and at most 86400 (24 hours); default: until "
                 "nothing in the timelines can make the module sound again (under Repeat, one "
                 "pass of the repeat range after them while play goes on), at most an hour, by "
                 "this build's play rules whatever --module names")
      ->check(durationProblem)
      ->option_text("SECONDS");
  addChoice(app, "--format", parsed.format, kFormats,
            "Output samples: float (default), 16 or 24 bit");
  app.add_option("--csv", options.csv,
                 "Also write File Pos and Play Length per sample as CSV; - writes standard output")
      ->check(optionNameProblem)
      ->option_text("FILE.csv");
  app.add_option("--csv-every", options.csvEvery,
                 "Write every Nth sample to the CSV, N from 1; default 1 (every sample)")
      ->check(wholeNumber(1, std::numeric_limits<int32_t>::max(), "samples"))
      ->option_text("N");
  app.add_option("--plot", options.plot,
                 plotUnavailable().empty() ? "Draw input and output waveforms into this PNG"
                                           : "Not in this build, which draws no pictures")
      ->check(optionNameProblem)
      ->check(plotProblem)
      ->option_text("FILE.png");
  addVersionOptions(app, options.module)->check(optionNameProblem);
}

// Only options given on the command line count, apart from the inputs' fallbacks.
void collect(const CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  for (const ListOption& list : listOptions()) {
    // A list that was not given stays out of options.lists, so that listChoice falls back on the
    // module's default.
    if (app.count(list.option) > 0) {
      options.lists[list.pin] = positionOf(parsed.lists[list.option], list.choices);
    }
  }
  for (const InputOption& input : inputOptions()) {
    const bool given = app.count(input.option) > 0;
    // An absent pin means something to later code: without a Pitch entry, highestPitchOctaves
    // answers 0.
    if (!given && input.fallback == nullptr) continue;
    // The line above has ruled out a null fallback, from which no std::string could be built.
    const std::string text = given ? parsed.inputs[input.option] : input.fallback;
    const auto& [at, added] =
        options.inputs.emplace(input.pin, parseTimeline(text, input.semitones));
    // The fallback gate is kept out of this list, so the warnings quote just what the user typed.
    if (given) parsed.given.push_back({input.option, text, at->second});
  }
  static const SampleFormat formats[] = {SampleFormat::Float, SampleFormat::Pcm16,
                                         SampleFormat::Pcm24};
  options.format = formats[positionOf(parsed.format, kFormats)];
  // Empty means that --duration was not given, since durationProblem refuses an empty text.
  if (!parsed.duration.empty()) options.duration = decimalNumber(parsed.duration);
}

// A duration shorter than one sample of the host would render nothing at all; standard
// output carries one stream.
void checkOptionsTogether(const RenderOptions& options) {
  if (options.csv == kStandardStream && options.output == kStandardStream) {
    throw CLI::ValidationError("--csv",
                               "- and -o - both name standard output; name a file for one");
  }
  // Rounded to the nearest sample: at 44100 Hz, 0.00001 s gives 0.441 and is refused, while
  // 0.00002 s gives 0.882, one sample, and passes.
  if (options.duration && std::llround(*options.duration * options.sampleRate) < 1) {
    std::ostringstream text;
    text << *options.duration << " s is shorter than one sample at " << options.sampleRate << " Hz";
    throw CLI::ValidationError("--duration", text.str());
  }
}

std::vector<std::string> warnings(const CLI::App& app, const Parsed& parsed) {
  // Repeat plays on when not given, by the table's default, so --start-adj 12 alone draws the
  // wording for Repeat.
  std::vector<std::string> found =
      ignoredValueWarnings(parsed.given, listOn(parsed.options.lists, "Repeat"));
  // Counts the option rather than testing its value, so a written --csv-every 1 is told of too.
  if (app.count("--csv-every") > 0 && parsed.options.csv.empty()) {
    found.push_back("--csv-every " + std::to_string(parsed.options.csvEvery) +
                    " has no effect without --csv, which names the CSV file to write");
  }
  return found;
}

}  // namespace

ParseOutcome parseRenderOptions(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err) {
  CLI::App app("Renders a WAVE file through the Quorrel module into a new WAVE file.",
               "quorrel-render");
  app.footer(std::string(kTimelineHelp) + manualPointer());
  app.failure_message(usageFailure);
  app.get_formatter()->column_width(34);
  Parsed parsed;
  addRenderOptions(app, parsed);
  addPinOptions(app, parsed);
  try {
    app.parse(argc, argv);
    collect(app, parsed);
    // Kept inside the try because it throws CLI::ValidationError, which is a ParseError.
    checkOptionsTogether(parsed.options);
  } catch (const CLI::ParseError& error) {
    // CLI11's exit prints help to out and failures to err; exitCodeAfter then settles the code
    // returned.
    return {std::nullopt, exitCodeAfter(error, app.exit(error, out, err))};
  }
  // Reached only when the command line is accepted, so a refused one shows its error without these
  // warnings.
  for (const std::string& warning : warnings(app, parsed)) {
    ToolMessages(err).warn(warning);
  }
  return {parsed.options, 0};
}
