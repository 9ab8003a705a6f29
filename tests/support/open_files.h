// Whether this process holds a file open: a test's look for handles a module left behind.
#pragma once

#include <string>

bool heldOpenHere(const std::string& path);
