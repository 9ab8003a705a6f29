/*
 * Follows the link /proc/self/exe to the running program and joins `name` to its folder.
 */
#include <filesystem>

#include "program_path.h"

namespace platform {

std::string besideProgram(const std::string& name) {
  std::error_code error;
  // A failed read gives an empty path, whose parent is empty too, leaving `name` alone.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / name).string();
}

}  // namespace platform
