// Stereo waveforms drawn into a PNG with cairo, one panel above the other. A panel
// shows its left channel in an upper lane and its right channel in a lower one, each
// with an amplitude axis, under a time axis, with marked positions and an optional
// shaded range and trace. Panels take waveforms as column outlines, so that a plot of
// any length is drawn from a few thousand numbers.
#pragma once

#include <string>
#include <vector>

#include "envelope.h"

constexpr int kPlotWidth = 1400;
constexpr int kPanelHeight = 320;

// Where the lanes of a panel lie in the picture, in pixels.
struct PlotLane {
  double x, y, width, height;
};
PlotLane leftLane(int panel);
PlotLane rightLane(int panel);
// How many columns a waveform is drawn with: one per pixel across a lane.
int plotColumns();

struct PlotMarker {
  double sample;
  std::string label;  // empty for an unlabelled line
};

struct PlotPanel {
  std::string title;
  std::vector<ColumnRange> left;  // plotColumns() ranges each, in signal units (1 = full scale)
  std::vector<ColumnRange> right;
  double samples = 0.0;         // how many samples the columns span
  double sampleRate = 44100.0;  // for the time axis
  std::vector<PlotMarker> markers;
  bool hasBand = false;  // a shaded span, in samples
  double bandFrom = 0.0;
  double bandTo = 0.0;
  std::string bandLabel;
  std::vector<ColumnRange> trace;  // a 0 to 1 line across both lanes; empty for none
  std::string traceLabel;
};

// False, with the reason in error, when the PNG cannot be written.
bool drawWaveformPlot(const std::string& path, const std::vector<PlotPanel>& panels,
                      std::string& error);

// The time axis's step in seconds and the unit its labels are written in: 1, 2 or 5
// times a power of ten, about ten across, never less than a sample apart.
struct TimeTicks {
  double step;     // seconds
  double perUnit;  // seconds per unit of the labels
  const char* unit;
};
TimeTicks timeTicks(double seconds, double sampleRate);
