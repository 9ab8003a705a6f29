// File names as the system's narrow file functions take them (the bytes of a command line's
// arguments, what the module hands to CreateFileA or open), beside std::filesystem's paths.
// On Windows the narrow names are in the ANSI code page, which std::filesystem's narrow
// constructor and string() do not use: a name with a character such as the euro sign would
// name another file.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path pathOf(const std::string& systemName);
// Empty when the code page has no character for one of the path's.
std::string systemNameOf(const std::filesystem::path& path);
// The name as UTF-8, for JSON: on POSIX its bytes as they stand.
std::string utf8Of(const std::string& systemName);
// The same of a path, which on Windows holds the name wide: also a name that the code page
// has no characters for is told as it is.
std::string utf8NameOf(const std::filesystem::path& path);
// UTF-8 text as the system's narrow output carries it: on Windows in the ANSI code page, each
// character that it lacks as '?', as Windows writes such a name for a program that is not
// Unicode; on POSIX as it stands.
std::string shownText(const std::string& utf8);
// The longest full name, in bytes, that the narrow open call finds a file by: on Windows,
// without long-path support, MAX_PATH less its terminator.
size_t longestOpenName();

}  // namespace platform
