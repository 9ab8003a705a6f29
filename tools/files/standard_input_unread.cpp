// The Windows build's standard input: not read; files are named instead.
#include "standard_input.h"

const char* standardInputHelp() { return "- (standard input) is not read in this build"; }

bool readsStandardInput() { return false; }

SavedInput::~SavedInput() = default;

bool SavedInput::save(std::istream&, std::string& error, int64_t) {
  error = "this build of quorrel-render does not read standard input; name the file instead";
  return false;
}
