#include "tool_version.h"

#include <filesystem>

#include "module_library.h"

namespace fs = std::filesystem;

std::string moduleLibraryPath(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code error;
  const fs::path tool = fs::read_symlink("/proc/self/exe", error);
  return (tool.parent_path() / "quorrel.so").string();
}

// The about text's first line is the module's name and version.
std::string versionText(const std::string& libraryPath) {
  std::string text = "quorrel-render " QUORREL_TOOL_VERSION "\n";
  std::string error;
  const auto library = ModuleLibrary::load(libraryPath, error);
  const auto descriptor = library ? library->descriptor() : std::nullopt;
  if (!descriptor) {
    if (error.empty()) error = "the library describes no module";
    return text + "module: none (" + libraryPath + ": " + error + ")";
  }
  const std::string& about = descriptor->aboutText;
  return text + "module: " + about.substr(0, about.find('\n')) + " (" + libraryPath + ")";
}
