// The read calls the module library makes on its files, as far as this build can count them.
// The fuzz build links the library with every call it makes to read() wrapped
// (-Wl,--wrap=read) and this program exports the wrapper, which counts and reads. Other
// builds count nothing, so a budget of reads holds there trivially.
#pragma once

#include <cstdint>

uint64_t readsSoFar();
