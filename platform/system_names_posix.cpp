/*
 * Passes names through byte for byte, as a POSIX path already holds its name in narrow bytes.
 */
#include <climits>

#include "system_names.h"

namespace platform {

std::filesystem::path pathOf(const std::string& systemName) { return systemName; }

std::string systemNameOf(const std::filesystem::path& path) { return path.string(); }

std::string utf8Of(const std::string& systemName) { return systemName; }

std::string utf8NameOf(const std::filesystem::path& path) { return path.string(); }

std::string shownText(const std::string& utf8) { return utf8; }

// PATH_MAX counts the terminating null, which a name's length leaves out.
size_t longestOpenName() { return PATH_MAX - 1; }

}  // namespace platform
