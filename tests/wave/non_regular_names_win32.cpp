#include "non_regular_names.h"

// A console read waits for typing; NUL delivers nothing for ever.
std::vector<std::string> deviceNames() { return {"NUL", "CON"}; }
