#include "manual_pointer.h"

// The Windows package holds the user's guide and no man page.
const char* manualPointer() { return "The guide: USER-GUIDE.html, beside quorrel-render.exe."; }
