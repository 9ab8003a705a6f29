/*
 * Parses the command line into RenderOptions with CLI11. Two tables, one for list settings and one
 * for timeline inputs, drive both the registration of options and their collection, so an entry
 * added to either is parsed without further code. Registration binds each option to a field, the
 * parse fills those fields and refuses bad values, and collect then turns the remaining texts into
 * list positions, timelines and a sample format. collect relies on the checks having passed, so it
 * may run only after a successful parse.
 */
#include "render_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <stdexcept>

// A choice is passed on as its position in the list, so the order of the choices carries meaning:
// --direction rev gives 1 because rev stands second.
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

// The flag after the pin name says whether semitones are accepted. The text after it stands in
// when the option is not given; with nullptr the input is left out of the options altogether.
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
    "Example: --gate 0:10,2.5:0 --pitch 0:0st,4~-12st --rewind 1+0.01:10";

// Parses only to see whether it fails and drops the result; collect parses the text again. An
// empty string is how a CLI11 check says that a value is good.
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
  // Joined for the help text, for example fwd|rev.
  std::string names;
  for (const std::string& choice : choices) names += (names.empty() ? "" : "|") + choice;
  return app.add_option(name, target, help)
      ->check(CLI::IsMember(choices, CLI::ignore_case))
      ->option_text(names);
}

// The choice has passed the option's check, so only its case may differ.
int32_t positionOf(const std::string& choice, const std::vector<std::string>& choices) {
  // Both sides are lowered, so REV finds rev at position 1.
  const auto found = std::find_if(choices.begin(), choices.end(), [&](const std::string& item) {
    return CLI::detail::to_lower(item) == CLI::detail::to_lower(choice);
  });
  return found == choices.end() ? 0 : static_cast<int32_t>(found - choices.begin());
}

const std::vector<std::string> kFormats = {"float", "16", "24"};

// CLI11 keeps references to these fields from registration until the parse, so a Parsed must not
// be moved or copied away in between. The maps matter for the same reason: a std::map leaves
// references to its values valid while further entries are added.
struct Parsed {
  RenderOptions options;
  std::map<std::string, std::string> lists;   // option -> choice
  std::map<std::string, std::string> inputs;  // option -> timeline text
  std::string format = "float";
};

void addPinOptions(CLI::App& app, Parsed& parsed) {
  for (const ListOption& list : listOptions()) {
    // The index creates an empty entry for the option to write into, so an entry's presence does
    // not show that the option was given.
    addChoice(app, list.option, parsed.lists[list.option], list.choices,
              std::string("The module's ") + list.pin + " setting");
  }
  for (const InputOption& input : inputOptions()) {
    // Copied into the check, which runs later, during the parse.
    const bool semitones = input.semitones;
    app.add_option(input.option, parsed.inputs[input.option], input.help)
        ->option_text("TIMELINE")
        ->check([semitones](const std::string& text) { return timelineProblem(text, semitones); });
  }
}

void addRenderOptions(CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  app.add_option("input", options.input, "The WAVE file to play")
      ->required()
      ->option_text("FILE.wav");
  app.add_option("-o,--output", options.output, "The WAVE file to write")
      ->required()
      ->option_text("FILE.wav");
  app.add_option("--rate", options.sampleRate, "The host's sample rate in Hz; default 44100")
      ->check(CLI::Range(1000, 768000))
      ->option_text("HZ");
  app.add_option("--block-size", options.blockSize,
                 "Samples per block the host processes; default 1024")
      ->check(CLI::Range(1, 1 << 16))
      ->option_text("SAMPLES");
  // The upper limit is one day, 86400 seconds. Without the option, options.duration stays unset
  // and the length is worked out from the input and the timelines.
  app.add_option("--duration", options.duration,
                 "Seconds to render; default: the input's length, or the timelines' if longer")
      ->check(CLI::Range(0.0, 24.0 * 3600.0))
      ->option_text("SECONDS");
  addChoice(app, "--format", parsed.format, kFormats,
            "Output samples: float (default), 16 or 24 bit");
  app.add_option("--csv", options.csv, "Also write File Pos and Play Length per sample as CSV")
      ->option_text("FILE.csv");
  app.add_option("--csv-every", options.csvEvery, "Write every Nth sample to the CSV; default 1")
      ->check(CLI::PositiveNumber)
      ->option_text("N");
  app.add_option("--plot", options.plot, "Draw input and output waveforms into this PNG")
      ->option_text("FILE.png");
  app.add_option("--module", options.module, "The module library; default: the one beside the tool")
      ->option_text("LIBRARY");
}

// Only options given on the command line count, apart from the inputs' fallbacks.
void collect(const CLI::App& app, Parsed& parsed) {
  RenderOptions& options = parsed.options;
  for (const ListOption& list : listOptions()) {
    // A setting not given gets no entry, which keeps it apart from one given as its first choice,
    // position 0.
    if (app.count(list.option) > 0) {
      options.lists[list.pin] = positionOf(parsed.lists[list.option], list.choices);
    }
  }
  for (const InputOption& input : inputOptions()) {
    const bool given = app.count(input.option) > 0;
    if (!given && input.fallback == nullptr) continue;
    // The line above has skipped a null fallback, from which a std::string must not be built.
    const std::string text = given ? parsed.inputs[input.option] : input.fallback;
    options.inputs.emplace(input.pin, parseTimeline(text, input.semitones));
  }
  // Kept in the order of kFormats, since the position found there is the index here: 24 is at
  // position 2 and gives Pcm24. A format added to one must be added to the other at the same
  // place.
  static const SampleFormat formats[] = {SampleFormat::Float, SampleFormat::Pcm16,
                                         SampleFormat::Pcm24};
  options.format = formats[positionOf(parsed.format, kFormats)];
}

}  // namespace

ParseOutcome parseRenderOptions(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err) {
  CLI::App app("Renders a WAVE file through the Quorrel module into a new WAVE file.",
               "quorrel-render");
  app.footer(kTimelineHelp);
  app.get_formatter()->column_width(34);
  Parsed parsed;
  addRenderOptions(app, parsed);
  addPinOptions(app, parsed);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help through the same exception as a mistake, with code 0. Its
    // various error codes are all folded into 2.
    const int code = app.exit(error, out, err);
    return {std::nullopt, code == 0 ? 0 : 2};
  }
  collect(app, parsed);
  return {parsed.options, 0};
}
