#include "library_check.h"

#include <filesystem>

#include "library_bits.h"
#include "module_library.h"
#include "system_names.h"

namespace fs = std::filesystem;

std::string libraryProblem(const std::string& path) {
  std::error_code error;
  // In the system's narrow names, which std::filesystem's narrow strings are not on Windows.
  const fs::path named = platform::pathOf(path);
  if (!fs::exists(named, error)) return "does not exist";
  if (fs::is_directory(named, error)) return "is a folder, not a module library";
  std::string reason;
  // By its full name: a bare name would be looked for in the system's library folders instead.
  const std::string full = platform::systemNameOf(fs::absolute(named, error));
  if (ModuleLibrary::load(full, reason) != nullptr) return "";
  if (const std::string other = otherWordSize(full); !other.empty()) reason = other;
  // The loader's reason begins with the name again.
  if (reason.rfind(full + ": ", 0) == 0) reason.erase(0, full.size() + 2);
  return "is not a module library the tool can load (" + reason + ")";
}
