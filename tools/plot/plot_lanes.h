// Where a plot's panels and their lanes lie in the picture, in pixels: panels one above the
// other, each with its left channel in an upper lane and its right one in a lower, and any
// lanes of control inputs between its title and its waveform.
#pragma once

constexpr int kPlotWidth = 1400;
constexpr int kPanelHeight = 320;
// What each control lane adds to its panel's height: the lane and the gap below it.
constexpr int kControlLaneHeight = 34;

struct PlotLane {
  double x, y, width, height;
};
PlotLane leftLane(int panel);
PlotLane rightLane(int panel);
PlotLane monoLane(int panel);  // both lanes and the gap between them
// Control lane k of a panel, under its title where its waveform's lanes would begin: a panel
// with control lanes draws its waveform kControlLaneHeight lower for each, and every panel
// below it moves down as far.
PlotLane controlLane(int panel, int k);
// How many columns a waveform is drawn with: one per pixel across a lane.
int plotColumns();
