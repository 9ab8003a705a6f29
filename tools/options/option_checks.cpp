#include "option_checks.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "decimal_number.h"
#include "plot_support.h"
#include "standard_stream.h"
#include "timeline.h"

std::string timelineProblem(const std::string& text, bool semitones) {
  try {
    parseTimeline(text, semitones);
    return "";
  } catch (const std::invalid_argument& problem) {
    return problem.what();
  }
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
  if (std::string unavailable = plotUnavailable(); !unavailable.empty()) return unavailable;
  return text == kStandardStream ? "- (standard output) takes no picture; name a PNG file" : "";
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
