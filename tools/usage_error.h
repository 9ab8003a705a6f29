// How the tool's command-line parsers report a usage error: like its other errors, after the
// tool's name, with CLI11's hint about --help on the next line.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

inline std::string usageFailure(const CLI::App* app, const CLI::Error& error) {
  return "quorrel-render: error: " + CLI::FailureMessage::simple(app, error);
}

// The same for a problem the parser itself does not see.
inline std::string usageProblem(const std::string& problem) {
  return "quorrel-render: error: " + problem + "\nRun with --help for more information.\n";
}
