/*
 * Splits the process's own wide command line, ignoring the parameters, and pairs each argument's
 * UTF-8 text with whether it has a narrow form.
 */
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "command_line.h"
#include "system_names.h"

namespace platform {

std::vector<TypedArgument> typedArguments(int, const char* const*) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {};
  std::vector<TypedArgument> arguments;
  for (int i = 1; i < count; ++i) {
    const std::wstring argument = wide[i];
    // An empty result means no narrow form, so an empty argument is accepted first.
    const bool carried = argument.empty() || !systemNameOf(argument).empty();
    arguments.push_back({utf8NameOf(argument), carried});
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace platform
