/*
 * Runs the tool on the process's own standard streams and standard output's descriptor.
 */
#include <unistd.h>

#include <iostream>

#include "progress_bar.h"
#include "render_tool.h"

int main(int argc, char** argv) {
  return runRenderTool(argc, argv, std::cin, std::cout, std::cerr, errorStreamIsTerminal(),
                       STDOUT_FILENO);
}
