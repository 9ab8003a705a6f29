// Temporary files that a signal ending the tool (Ctrl-C, a closed pipe) removes, so that
// an interrupted render leaves none behind.
#pragma once

#include <string>

// From now on, until forgotten, a signal that ends the tool removes the file first.
void removeOnSignal(const std::string& path);
void forgetOnSignal(const std::string& path);
