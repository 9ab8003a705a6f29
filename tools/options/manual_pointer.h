// Where --help sends the user for the whole manual: what each build installs beside the tool.
#pragma once

// The line that ends --help.
const char* manualPointer();
