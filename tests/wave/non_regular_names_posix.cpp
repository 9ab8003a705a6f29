#include <filesystem>

#include "non_regular_names.h"

std::vector<std::string> deviceNames() {
  // /dev/zero never ends; /dev/tty, where there is one, would wait for typing.
  std::vector<std::string> names = {"/dev/zero", "/dev/null"};
  if (std::filesystem::exists("/dev/tty")) names.emplace_back("/dev/tty");
  return names;
}
