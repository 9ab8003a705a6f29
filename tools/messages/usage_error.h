// How the tool's command-line parsers report a usage error: like its other errors, after the
// tool's name, with a hint about --help on the next line, and in the tool's own sentences
// where CLI11's would be its words ("At Most 1 required but received 2").
#pragma once

#include <CLI/CLI.hpp>
#include <cctype>
#include <string>

namespace usage_detail {

// CLI11 puts the option's name first in these messages, before `marker`.
inline const CLI::Option* namedIn(const CLI::App* app, const std::string& what,
                                  const std::string& marker) {
  const auto end = what.find(marker);
  return end == std::string::npos ? nullptr : app->get_option_no_throw(what.substr(0, end));
}

inline std::string spelled(const CLI::Option* option) {
  if (option->get_positional()) return option->get_option_text();
  return option->get_name() + " " + option->get_option_text();
}

inline std::string lowerFirst(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

template <typename Kind>
bool is(const CLI::Error& error) {
  return dynamic_cast<const Kind*>(&error) != nullptr;
}

// Each of these gives the tool's sentence for one kind of CLI11's errors, or empty.
inline std::string extrasSentence(const CLI::App* app, const CLI::Error& error) {
  if (!is<CLI::ExtrasError>(error)) return "";
  std::string extras;
  for (const std::string& extra : app->remaining()) extras += " " + extra;
  return "not options or values that " + app->get_name() + " takes:" + extras;
}

inline std::string requiredSentence(const CLI::App* app, const CLI::Error& error) {
  const CLI::Option* option =
      is<CLI::RequiredError>(error) ? namedIn(app, error.what(), " is required") : nullptr;
  if (option == nullptr) return "";
  return "missing " + spelled(option) + ": " + lowerFirst(option->get_description());
}

inline std::string countSentence(const CLI::App* app, const CLI::Error& error) {
  const std::string what = error.what();
  const CLI::Option* option = is<CLI::ArgumentMismatch>(error) ? namedIn(app, what, ": ") : nullptr;
  if (option == nullptr) return "";
  if (what.find(" missing") != std::string::npos) {
    return option->get_name() + " needs a value: " + spelled(option);
  }
  return option->get_name() + " is given more than once; give it once";
}

// CLI11 names a value without an option by the name the code gives it ("input").
inline std::string positionalSentence(const CLI::App* app, const CLI::Error& error) {
  const std::string what = error.what();
  const CLI::Option* option = is<CLI::ValidationError>(error) ? namedIn(app, what, ": ") : nullptr;
  if (option == nullptr || !option->get_positional()) return "";
  return spelled(option) + what.substr(what.find(": "));
}

inline std::string sentence(const CLI::App* app, const CLI::Error& error) {
  for (auto told : {extrasSentence, requiredSentence, countSentence, positionalSentence}) {
    if (std::string text = told(app, error); !text.empty()) return text;
  }
  return error.what();
}

}  // namespace usage_detail

inline std::string usageFailure(const CLI::App* app, const CLI::Error& error) {
  return "quorrel-render: error: " + usage_detail::sentence(app, error) +
         "\nRun with --help for more information.\n";
}

// The same for a problem the parser itself does not see.
inline std::string usageProblem(const std::string& problem) {
  return "quorrel-render: error: " + problem + "\nRun with --help for more information.\n";
}
