// Stereo waveforms drawn into a PNG with cairo, one panel above the other. A panel
// shows its left channel in an upper lane and its right channel in a lower one, each
// with an amplitude axis, under a time axis, with marked positions, an optional shaded
// range and trace, and lanes of control inputs above it. Panels take waveforms as column
// outlines, so that a plot of any length is drawn from a few thousand numbers.
#pragma once

#include <string>
#include <vector>

#include "control_lanes.h"
#include "envelope.h"
#include "plot_lanes.h"

struct PlotMarker {
  double sample;
  std::string label;  // empty for an unlabelled line
};

struct PlotPanel {
  std::string title;
  std::vector<ColumnRange> left;  // plotColumns() ranges each, in signal units (1 = full scale)
  std::vector<ColumnRange> right;
  bool mono = false;            // left alone, in one lane the height of both
  double samples = 0.0;         // how many samples the columns span
  double sampleRate = 44100.0;  // for the time axis
  std::vector<PlotMarker> markers;
  bool hasBand = false;  // a shaded span, in samples
  double bandFrom = 0.0;
  double bandTo = 0.0;
  std::string bandLabel;
  // A 0 to 1 line across both lanes, with an axis of its own at the right in volts (0 to
  // 10 V); empty for none.
  std::vector<ColumnRange> trace;
  std::string traceLabel;
  // Lanes between the title and the waveform, each a control input in volts on the panel's
  // time axis; empty for none.
  std::vector<ControlLane> controls;
};

// False, with the reason in error, when the PNG cannot be written.
bool drawWaveformPlot(const std::string& path, const std::vector<PlotPanel>& panels,
                      std::string& error);
