/*
 * A pipe or regular file on descriptor 0 gives false.
 */
#include <unistd.h>

#include "terminal.h"

namespace platform {

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

}  // namespace platform
