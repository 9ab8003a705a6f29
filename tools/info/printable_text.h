// Names and ids as they may be printed to a terminal or put into JSON: a file name on Linux is
// any bytes, and a chunk id any four.
#pragma once

#include <string>

// Printable UTF-8 as it stands; control characters, NUL and bytes that are not UTF-8 as \xHH.
std::string printableText(const std::string& text);

// The text itself when it is valid UTF-8, which JSON escapes as it needs; otherwise as above.
std::string jsonText(const std::string& text);
