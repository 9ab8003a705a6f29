/*
 * Hands the standard streams to runInfoOnlyTool, whose result is the exit code.
 */
#include <iostream>

#include "info_only_tool.h"

int main(int argc, char** argv) {
  return runInfoOnlyTool(argc, argv, std::cin, std::cout, std::cerr);
}
