// Wildcard patterns on the command line. A command prompt hands them to the program as they
// stand, and the C runtime's own expansion finds the names through the narrow functions,
// which hand a name that the ANSI code page cannot hold as look-alikes or '?': the tool
// expands them itself, by the names' wide forms.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The files and folders that a pattern with * or ? in its last part matches, each in the
// pattern's folder; none when it matches nothing or holds neither. None on POSIX either,
// where the shell has expanded a pattern before the program starts, and * and ? are
// characters that a file's name may hold.
std::vector<std::filesystem::path> wildcardMatches(const std::string& pattern);

}  // namespace platform
