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

inline std::string sentence(const CLI::App* app, const CLI::Error& error) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    std::string extras;
    for (const std::string& extra : app->remaining()) extras += " " + extra;
    return "not options or values that " + app->get_name() + " takes:" + extras;
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (const CLI::Option* option = namedIn(app, what, " is required")) {
      return "missing " + spelled(option) + ": " + lowerFirst(option->get_description());
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (const CLI::Option* option = namedIn(app, what, ": ")) {
      if (what.find(" missing") != std::string::npos) {
        return option->get_name() + " needs a value: " + spelled(option);
      }
      return option->get_name() + " is given more than once; give it once";
    }
  }
  return what;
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
