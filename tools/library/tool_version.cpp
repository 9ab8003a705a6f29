#include "tool_version.h"

#include <CLI/CLI.hpp>

#include "module_library.h"
#include "program_path.h"

std::string moduleLibraryPath(const std::string& given) {
  // The build names the library for the system: quorrel.so, quorrel.dll.
  return given.empty() ? platform::besideProgram(QUORREL_LIBRARY_NAME) : given;
}

// The about text's first line is the module's name and version.
std::string versionText(const std::string& libraryPath) {
  std::string text = "quorrel-render " QUORREL_TOOL_VERSION "\n";
  std::string error;
  const auto library = ModuleLibrary::load(libraryPath, error);
  const auto descriptor = library ? library->descriptor() : std::nullopt;
  if (!descriptor) {
    // The loader's reason names the library first.
    if (error.empty()) error = libraryPath + ": the library describes no module";
    return text + "module: none (" + error + ")";
  }
  const std::string& about = descriptor->aboutText;
  return text + "module: " + about.substr(0, about.find('\n')) + " (" + libraryPath + ")";
}

CLI::Option* addVersionOptions(CLI::App& app, std::string& module) {
  CLI::Option* option =
      app.add_option("--module", module, "The module library; default: the one beside the tool")
          ->option_text("LIBRARY");
  // After --module, whose value is stored by the time the flag's callback asks for it.
  app.set_version_flag(
      "--version", [&module] { return versionText(moduleLibraryPath(module)); },
      "Print the tool's version and the module's");
  return option;
}
