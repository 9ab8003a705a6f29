// Whether a library is built for a word size other than the tool's, which no loader can join:
// told in a user's words, where the loader's own are "wrong ELF class" or a bare error code.
#pragma once

#include <string>

// "a 32-bit library; this tool is 64-bit" for a library of the tool's system (ELF on Linux, PE
// on Windows) and the other word size; empty for any other file, whose loader's words stand.
std::string otherWordSize(const std::string& path);
