// Which module library the tool renders with, and the versions it tells of.
#pragma once

#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The library named with --module, or the one the build puts beside the tool.
std::string moduleLibraryPath(const std::string& given);

namespace CLI {
class ParseError;
}  // namespace CLI

// The tool's version, and the module's as the library's about text gives it; `loaded` says
// whether the library loaded as a module.
std::string versionText(const std::string& libraryPath, bool& loaded);

// --version, and --module to name the library whose version it prints; answers --module.
CLI::Option* addVersionOptions(CLI::App& app, std::string& module);

// The tool's exit code once CLI11 has told `error` and answered `told`: 0 after --help and
// --version, 1 after a --version whose --module does not load, 2 after a usage error.
int exitCodeAfter(const CLI::ParseError& error, int told);
