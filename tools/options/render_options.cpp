#include "render_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "decimal_number.h"
#include "ignored_values.h"
#include "standard_stream.h"
#include "tool_messages.h"
#include "tool_version.h"
#include "usage_error.h"

const std::vector<ListOption>& listOptions() {
  static const std::vector<ListOption> options = {
      {"--direction", "Direction", {"fwd", "rev"}},
      {"--repeat", "Repeat", {"off", "on"}},
      {"--use-file-loop", "Use File Loop", {"off", "on"}},
      {"--rewind-mode", "Rewind Mode", {"full", "file-pos"}},
      {"--gate-mode", "Gate Mode", {"off-on", "trigger"}},
  };
  return options;
}

const std::vector<InputOption>& inputOptions() {
  static const std::vector<InputOption> options = {
      // Without a gate nothing would sound, so the tool holds it open unless told otherwise.
      {"--gate", "Gate", false, "10", "Gate in volts; default 10 (open throughout)"},
      {"--rewind", "Rewind", false, nullptr, "Rewind in volts; a step away from 0 rewinds"},
      {"--file-pos", "File Pos", false, nullptr, "File Pos in volts, 0 = start, 10 = end"},
      {"--start-adj", "Start Adj", false, nullptr, "Start Adj in volts, 0 = start, 10 = end"},
      {"--end-adj", "End Adj", false, nullptr, "End Adj in volts, default 10"},
      {"--pitch", "Pitch", true, nullptr,
       "Pitch in volts (5 = as recorded, 1 V/octave) or semitones from it (-12st)"},
  };
  return options;
}

namespace {

constexpr const char* kTimelineHelp =
    "\nTIMELINE: a constant (5) or comma-separated points in seconds: TIME:VALUE steps,\n"
    "TIME~VALUE ramps from the point before, TIME+LENGTH:VALUE pulses and returns.\n"
    "Example: --gate 0:10,2.5:0 --pitch 0:0st,4~-12st --rewind 1+0.01:10\n"
    "\nquorrel-render --info FILE.wav... [--json] renders nothing: it says for each file\n"
    "whether the module plays it, and why not, with its format, length and loop.";

std::string timelineProblem(const std::string& text, bool semitones) {
  try {
    parseTimeline(text, semitones);
    return "";
  } catch (const std::invalid_argument& problem) {
    return problem.what();
  }
}

// Choices are matched without regard to case; the position of the one given is kept.
CLI::Option* addChoice(CLI::App& app, const std::string& name, std::string& target,
                       const std::vector<std::string>& choices, const std::string& help) {
  std::string names;
  for (const std::string& choice : choices) names += (names.empty() ? "" : "|") + choice;
  return app.add_option(name, target, help)
      ->check(CLI::IsMember(choices, CLI::ignore_case))
      ->option_text(names);
}

// The choice has passed the option's check, so only its case may differ.
int32_t positionOf(const std::string& choice, const std::vector<std::string>& choices) {
  const auto found = std::find_if(choices.begin(), choices.end(), [&](const std::string& item) {
    return CLI::detail::to_lower(item) == CLI::detail::to_lower(choice);
  });
  return found == choices.end() ? 0 : static_cast<int32_t>(found - choices.begin());
}

const std::vector<std::string> kFormats = {"float", "16", "24"};

// A whole number from low to high in the unit `what`; CLI11's own range check prints its limits
// as doubles, which for the top of an int is a number of 309 digits.
CLI::Validator wholeNumber(long low, long high, const std::string& what) {
  return CLI::Validator(
      [=](const std::string& text) -> std::string {
        const std::optional<int64_t> value = wholeDecimal(text);
        if (!value) return "'" + text + "' is not a whole number";
        if (*value >= low && *value <= high) return "";
        return text + " is outside " + std::to_string(low) + " to " + std::to_string(high) + " " +
               what;
      },
      "");
}

std::string durationProblem(const std::string& text) {
  const std::optional<double> seconds = decimalNumber(text);
  if (!seconds) return "'" + text + "' is not a number of seconds";
  if (*seconds <= 0.0 || *seconds > kLongestRenderSeconds) {
    return text +
           " s is outside the durations a render can have: above 0 s, at most 86400 s "
           "(24 hours)";
  }
  return "";
}

// An empty name, as a script's unset variable gives, names no file: without this check
// --csv "" would quietly write no CSV.
std::string nameProblem(const std::string& text) {
  return text.empty() ? "an empty name names no file" : "";
}

// An option's value that begins with - is an option slipped into its place (-o --csv x.csv),
// which would otherwise be written as a file of that name. The input is exempt: only after
// --, where the user says so, can it begin with -.
std::string optionNameProblem(const std::string& text) {
  if (text.empty() || text[0] != '-' || text == kStandardStream) return nameProblem(text);
  return text + " looks like an option, not a file name; write ./" + text + " for a file named so";
}

// A PNG is no stream to pipe on, and a terminal would show its bytes.
std::string plotProblem(const std::string& text) {
  return text == kStandardStream ? "- (standard output) takes no picture; name a PNG file" : "";
}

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
    addChoice(app, list.option, parsed.lists[list.option], list.choices,
              std::string("The module's ") + list.pin + " setting");
  }
  for (const InputOption& input : inputOptions()) {
    const bool semitones = input.semitones;
    app.add_option(input.option, parsed.inputs[input.option], input.help)
        ->option_text("TIMELINE")
        ->check([semitones](const std::string& text) { return timelineProblem(text, semitones); });
  }
}

void addRenderOptions(CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  app.add_option("input", options.input, "The WAVE file to play; - reads standard input")
      ->required()
      ->check(nameProblem)
      ->option_text("FILE.wav");
  app.add_option("-o,--output", options.output, "The WAVE file to write; - writes standard output")
      ->required()
      ->check(optionNameProblem)
      ->option_text("FILE.wav");
  app.add_option("--rate", options.sampleRate,
                 "The host's sample rate in Hz, 1000 to 768000; default 44100")
      ->check(wholeNumber(1000, 768000, "Hz"))
      ->option_text("HZ");
  app.add_option("--block-size", options.blockSize,
                 "Samples per block the host processes, 1 to 65536; default 1024")
      ->check(wholeNumber(1, 1 << 16, "samples"))
      ->option_text("SAMPLES");
  app.add_option("--duration", parsed.duration,
                 "Seconds to render, above 0 and at most 86400 (24 hours); default: until "
                 "nothing in the timelines can make the module sound again (under Repeat, one "
                 "pass of the repeat range after them while play goes on), at most an hour")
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
  app.add_option("--plot", options.plot, "Draw input and output waveforms into this PNG")
      ->check(optionNameProblem)
      ->check(plotProblem)
      ->option_text("FILE.png");
  addVersionOptions(app, options.module)->check(optionNameProblem);
}

// Only options given on the command line count, apart from the inputs' fallbacks.
void collect(const CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  for (const ListOption& list : listOptions()) {
    if (app.count(list.option) > 0) {
      options.lists[list.pin] = positionOf(parsed.lists[list.option], list.choices);
    }
  }
  for (const InputOption& input : inputOptions()) {
    const bool given = app.count(input.option) > 0;
    if (!given && input.fallback == nullptr) continue;
    const std::string text = given ? parsed.inputs[input.option] : input.fallback;
    const auto& [at, added] =
        options.inputs.emplace(input.pin, parseTimeline(text, input.semitones));
    if (given) parsed.given.push_back({input.option, text, at->second});
  }
  static const SampleFormat formats[] = {SampleFormat::Float, SampleFormat::Pcm16,
                                         SampleFormat::Pcm24};
  options.format = formats[positionOf(parsed.format, kFormats)];
  if (!parsed.duration.empty()) options.duration = decimalNumber(parsed.duration);
}

// A duration shorter than one sample of the host would render nothing at all; standard
// output carries one stream.
void checkOptionsTogether(const RenderOptions& options) {
  if (options.csv == kStandardStream && options.output == kStandardStream) {
    throw CLI::ValidationError("--csv",
                               "- and -o - both name standard output; name a file for one");
  }
  if (options.duration && std::llround(*options.duration * options.sampleRate) < 1) {
    std::ostringstream text;
    text << *options.duration << " s is shorter than one sample at " << options.sampleRate << " Hz";
    throw CLI::ValidationError("--duration", text.str());
  }
}

std::vector<std::string> warnings(const CLI::App& app, const Parsed& parsed) {
  const auto repeat = parsed.options.lists.find("Repeat");
  const bool repeatOn = repeat == parsed.options.lists.end() || repeat->second != 0;
  std::vector<std::string> found = ignoredValueWarnings(parsed.given, repeatOn);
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
  app.footer(kTimelineHelp);
  app.failure_message(usageFailure);
  app.get_formatter()->column_width(34);
  Parsed parsed;
  addRenderOptions(app, parsed);
  addPinOptions(app, parsed);
  try {
    app.parse(argc, argv);
    collect(app, parsed);
    checkOptionsTogether(parsed.options);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    return {std::nullopt, code == 0 ? 0 : 2};
  }
  for (const std::string& warning : warnings(app, parsed)) {
    ToolMessages(err).warn(warning);
  }
  return {parsed.options, 0};
}
