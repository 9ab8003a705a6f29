/*
 * Answers empty, which lets plotProblem go on to judge the name.
 */
#include "plot_support.h"

std::string plotUnavailable() { return ""; }
