#include "code_page_warning.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "tool_messages.h"

namespace {

using platform::TypedArgument;

// The options that take no value: any other option takes the argument after it, or the text
// after its '=' (after its letter, for a one-letter option), as its value.
constexpr std::string_view kFlags[] = {"--info",    "--json", "--recursive",
                                       "--version", "--help", "-h"};
// The options whose value names a file.
constexpr std::string_view kFileOptions[] = {"-o", "--output", "--csv", "--plot", "--module"};

template <size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool isOptionWord(const std::string& text) { return text.size() > 1 && text[0] == '-'; }

// The option's name, without a value given in the same argument.
std::string_view optionName(const std::string& text, bool& valueJoined) {
  const std::string_view word = text;
  const size_t equals = word.find('=');
  const bool longName = word.rfind("--", 0) == 0;
  valueJoined = longName ? equals != std::string_view::npos : word.size() > 2;
  return longName ? word.substr(0, equals) : word.substr(0, 2);
}

bool namesFileNotCarried(const std::vector<TypedArgument>& arguments) {
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const TypedArgument& argument = arguments[i];
    if (optionsEnded || !isOptionWord(argument.text)) {
      if (!argument.inArgv) return true;
      continue;
    }
    if (argument.text == "--") {
      optionsEnded = true;
      continue;
    }
    bool valueJoined = false;
    const std::string_view name = optionName(argument.text, valueJoined);
    // No option's name holds a character outside the code page: a joined value does.
    if (valueJoined) {
      if (!argument.inArgv && among(kFileOptions, name)) return true;
      continue;
    }
    if (among(kFlags, name) || i + 1 == arguments.size()) continue;
    ++i;
    if (!arguments[i].inArgv && among(kFileOptions, name)) return true;
  }
  return false;
}

}  // namespace

std::string codePageWarning(const std::vector<TypedArgument>& arguments) {
  if (!namesFileNotCarried(arguments)) return "";
  return "the command line holds characters that the system's code page lacks, and Windows "
         "passed a look-alike or '?' for each: a file named with one is not found, and the "
         "module could not open it either; rename such files and folders";
}

void warnOfNamesOutsideCodePage(int argc, const char* const* argv, std::ostream& err) {
  const std::string warning = codePageWarning(platform::typedArguments(argc, argv));
  if (!warning.empty()) ToolMessages(err).warn(warning);
}
