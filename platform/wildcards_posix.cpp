/*
 * Gives an empty list whatever the pattern, without touching the file system.
 */
#include "wildcards.h"

namespace platform {

std::vector<std::filesystem::path> wildcardMatches(const std::string&) { return {}; }

}  // namespace platform
