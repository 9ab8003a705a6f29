// Whether a file is a module library the tool can load, and if not, why in plain words.
#pragma once

#include <string>

// Empty when the library loads and exports the module's two functions; otherwise the end of a
// sentence that begins with the library's name.
std::string libraryProblem(const std::string& path);
