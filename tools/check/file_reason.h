// Why a name does not lead to a file the module can open, in the system's words: the reader
// only answers that it could not open it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "refusal_reasons.h"

struct PathProblem {
  std::optional<Reason> reason;  // none when the name leads to a regular file
  std::string text;              // the end of a sentence after the name
};

// Looks at the name without opening it, so that a FIFO or a device is never read.
PathProblem pathProblem(const std::filesystem::path& path);

// The system's reason why the file of this narrow name cannot be opened for reading
// ("Permission denied").
std::string openFailure(const std::string& path);
