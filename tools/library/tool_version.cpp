#include "tool_version.h"

#include <CLI/CLI.hpp>

#include "library_bits.h"
#include "module_library.h"
#include "program_path.h"

namespace {

constexpr int kModuleNotLoaded = 1;

}  // namespace

std::string moduleLibraryPath(const std::string& given) {
  // The build names the library for the system: quorrel.so, quorrel.dll.
  return given.empty() ? platform::besideProgram(QUORREL_LIBRARY_NAME) : given;
}

// The about text's first line is the module's name and version.
std::string versionText(const std::string& libraryPath, bool& loaded) {
  std::string text = "quorrel-render " QUORREL_TOOL_VERSION "\n";
  std::string error;
  const auto library = ModuleLibrary::load(libraryPath, error);
  const auto descriptor = library ? library->descriptor() : std::nullopt;
  loaded = descriptor.has_value();
  if (!descriptor) {
    // The loader's reason names the library first.
    if (error.empty()) error = libraryPath + ": the library describes no module";
    if (const std::string other = otherWordSize(libraryPath); !other.empty()) {
      error = libraryPath + ": " + other;
    }
    return text + "module: none (" + error + ")";
  }
  const std::string& about = descriptor->aboutText;
  return text + "module: " + about.substr(0, about.find('\n')) + " (" + libraryPath + ")";
}

CLI::Option* addVersionOptions(CLI::App& app, std::string& module) {
  CLI::Option* option =
      app.add_option("--module", module, "The module library; default: the one beside the tool")
          ->option_text("LIBRARY");
  // After --module, whose value is stored by the time the flag's callback asks for it. The
  // library beside the tool may be missing where only the tool's version is asked for; one
  // named with --module is asked about, and its failing to load fails the run.
  app.add_flag_callback(
         "--version",
         [&module] {
           bool loaded = false;
           const std::string text = versionText(moduleLibraryPath(module), loaded);
           throw CLI::CallForVersion(text, loaded || module.empty() ? 0 : kModuleNotLoaded);
         },
         "Print the tool's version and the module's")
      ->configurable(false);
  return option;
}

int exitCodeAfter(const CLI::ParseError& error, int told) {
  if (told == 0) return 0;
  return dynamic_cast<const CLI::CallForVersion*>(&error) != nullptr ? kModuleNotLoaded : 2;
}
