// The read calls the module library makes on its files, as far as this build can count them.
// The fuzz build links the library with every call it makes to pread() wrapped
// (-Wl,--wrap=pread64) and this program exports the wrapper, which counts and reads; a test
// of that build fails if the library makes a read the wrapper does not see. Other builds
// count nothing, so a budget of reads holds there trivially.
#pragma once

#include <cstdint>

uint64_t readsSoFar();
