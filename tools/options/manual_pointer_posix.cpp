/*
 * Supplies the closing line of --help, naming man page and manual.
 */
#include "manual_pointer.h"

const char* manualPointer() {
  return "The manual: quorrel-render(1), in man/man1 beside the tool; docs/quorrel-render.md.";
}
