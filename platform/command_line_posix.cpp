#include "command_line.h"

namespace platform {

// Arguments are bytes, passed as they stand.
std::vector<TypedArgument> typedArguments(int argc, const char* const* argv) {
  std::vector<TypedArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i]});
  return arguments;
}

}  // namespace platform
