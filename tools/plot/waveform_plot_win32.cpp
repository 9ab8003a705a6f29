// The Windows build draws no pictures: the render refuses --plot before it starts, so this is
// reached only by a caller that did not ask first.
#include "plot_support.h"
#include "waveform_plot.h"

bool drawWaveformPlot(const std::string&, const std::vector<PlotPanel>&, std::string& error) {
  error = plotUnavailable();
  return false;
}
