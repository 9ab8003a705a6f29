// Which module library the tool renders with, and the versions it tells of.
#pragma once

#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The library named with --module, or the one the build puts beside the tool.
std::string moduleLibraryPath(const std::string& given);

// The tool's version, and the module's as the library's about text gives it.
std::string versionText(const std::string& libraryPath);

// --version, and --module to name the library whose version it prints; answers --module.
CLI::Option* addVersionOptions(CLI::App& app, std::string& module);
