/*
 * plotProblem passes this refusal on, whatever name --plot is given.
 */
#include "plot_support.h"

std::string plotUnavailable() {
  return "this Windows build of quorrel-render draws no pictures: leave out --plot, or draw the "
         "plot with the Linux build, which does";
}
