#include "plot_lanes.h"

namespace {

constexpr double kLeft = 76.0;     // room for the channel's name and the amplitude axis's labels
constexpr double kRight = 52.0;    // room for the trace's axis in volts
constexpr double kTop = 34.0;      // room for the title above a panel
constexpr double kBottom = 30.0;   // room for the time axis below it
constexpr double kLaneGap = 16.0;  // room for the labels of the lanes' facing edges
constexpr double kControlGap = 8.0;
constexpr double kLaneHeight = (kPanelHeight - kTop - kBottom - kLaneGap) / 2.0;

}  // namespace

PlotLane leftLane(int panel) {
  return {kLeft, panel * kPanelHeight + kTop, kPlotWidth - kLeft - kRight, kLaneHeight};
}

PlotLane rightLane(int panel) {
  PlotLane lane = leftLane(panel);
  lane.y += kLaneHeight + kLaneGap;
  return lane;
}

PlotLane monoLane(int panel) {
  PlotLane lane = leftLane(panel);
  lane.height = 2 * kLaneHeight + kLaneGap;
  return lane;
}

PlotLane controlLane(int panel, int k) {
  PlotLane lane = leftLane(panel);
  lane.y += k * kControlLaneHeight;
  lane.height = kControlLaneHeight - kControlGap;
  return lane;
}

int plotColumns() { return static_cast<int>(leftLane(0).width); }
