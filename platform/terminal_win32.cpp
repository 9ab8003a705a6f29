/*
 * _isatty takes a descriptor, hence _fileno; a disk file gives false.
 */
#include <io.h>

#include <cstdio>

#include "terminal.h"

namespace platform {

bool standardInputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

}  // namespace platform
