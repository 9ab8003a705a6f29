// Stereo waveforms drawn one above the other into a PNG with cairo, each panel with
// its own time axis, marked positions and an optional shaded range and trace.
#pragma once

#include <string>
#include <vector>

struct PlotMarker {
  double sample;
  std::string label;  // empty for an unlabelled line
};

struct PlotPanel {
  std::string title;
  const std::vector<float>* left = nullptr;
  const std::vector<float>* right = nullptr;
  double sampleRate = 44100.0;  // for the seconds on the time axis
  std::vector<PlotMarker> markers;
  bool hasBand = false;  // a shaded span, in samples
  double bandFrom = 0.0;
  double bandTo = 0.0;
  std::string bandLabel;
  const std::vector<float>* trace = nullptr;  // a 0 to 1 line over the waveform
  std::string traceLabel;
};

// False, with the reason in error, when the PNG cannot be written.
bool drawWaveformPlot(const std::string& path, const std::vector<PlotPanel>& panels,
                      std::string& error);
