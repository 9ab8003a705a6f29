// Where a plot's panels and their lanes lie in the picture, in pixels: panels one above the
// other, each with its left channel in an upper lane and its right one in a lower.
#pragma once

constexpr int kPlotWidth = 1400;
constexpr int kPanelHeight = 320;

struct PlotLane {
  double x, y, width, height;
};
PlotLane leftLane(int panel);
PlotLane rightLane(int panel);
PlotLane monoLane(int panel);  // both lanes and the gap between them
// How many columns a waveform is drawn with: one per pixel across a lane.
int plotColumns();
