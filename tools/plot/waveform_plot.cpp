#include "waveform_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "plot_pen.h"
#include "png_file.h"
#include "time_ticks.h"

namespace {

const Rgba kLeftColour{0.12, 0.38, 0.75, 0.9};
const Rgba kRightColour{0.85, 0.40, 0.05, 0.9};
const Rgba kBandColour{0.30, 0.70, 0.35, 0.15};
const Rgba kMarkerColour{0.85, 0.0, 0.0, 1.0};
// Under each mark, so that it stands out over loud material of any colour.
const Rgba kMarkerHalo{1.0, 1.0, 1.0, 0.9};
const Rgba kTraceColour{0.10, 0.55, 0.20, 0.9};
const Rgba kControlColour{0.45, 0.20, 0.60, 0.9};
const Rgba kGridColour{0.0, 0.0, 0.0, 0.12};

// A panel's lanes, and the way samples and values map into them.
struct Area {
  PlotLane upper, lower;
  double samples;

  double top() const { return upper.y; }
  double bottom() const { return lower.y + lower.height; }
  double xAt(double sample) const {
    return upper.x + upper.width * sample / std::max(1.0, samples);
  }
};

double waveY(const PlotLane& lane, double value) {
  return lane.y + lane.height * (0.5 - 0.5 * std::clamp(value, -1.0, 1.0));
}

// One vertical stroke per pixel column, from the column's lowest value to its highest.
void drawColumns(cairo_t* cr, const PlotLane& lane, const std::vector<ColumnRange>& ranges,
                 const Rgba& c, double lineWidth, double (*y)(const PlotLane&, double)) {
  colour(cr, c);
  cairo_set_line_width(cr, lineWidth);
  for (size_t col = 0; col < ranges.size(); ++col) {
    const double x = lane.x + col + 0.5;
    // At least a pixel high, so that a column of one value still shows.
    cairo_move_to(cr, x, y(lane, ranges[col].high) - 0.5);
    cairo_line_to(cr, x, y(lane, ranges[col].low) + 0.5);
  }
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
}

void drawAmplitudeAxis(cairo_t* cr, const PlotLane& lane, const std::string& name,
                       const Rgba& nameColour) {
  static const double ticks[] = {1.0, 0.5, 0.0, -0.5, -1.0};
  for (double tick : ticks) {
    const double y = waveY(lane, tick);
    colour(cr, kGridColour);
    line(cr, lane.x - 4, y, lane.x + lane.width, y);
    char words[16];
    std::snprintf(words, sizeof words, "%g", tick);
    cairo_set_font_size(cr, 10.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words, &extents);
    text(cr, lane.x - 7 - extents.x_advance, y + 3.5, words, 10.0);
  }
  text(cr, 6, lane.y + lane.height / 2 + 4, name, 11.0, nameColour);
}

// Each label centred under its tick, but kept inside the picture at either end. The ticks'
// lines run up from the waveform through the lanes of control inputs above it, from gridTop.
void drawTimeAxis(cairo_t* cr, const Area& area, double sampleRate, double gridTop) {
  const double seconds = area.samples / sampleRate;
  const TimeTicks ticks = timeTicks(seconds, sampleRate);
  constexpr double kSize = 11.0;
  for (int k = 0; k * ticks.step <= seconds * (1.0 + 1e-9); ++k) {
    const double t = k * ticks.step;
    const double x = area.xAt(t * sampleRate);
    colour(cr, kGridColour);
    line(cr, x, gridTop, x, area.bottom() + 4);
    const std::string words = tickLabel(t, ticks);
    cairo_set_font_size(cr, kSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words.c_str(), &extents);
    const double left =
        std::clamp(x - extents.x_advance / 2, 2.0, kPlotWidth - 2.0 - extents.x_advance);
    text(cr, left, area.bottom() + 16, words, kSize);
  }
}

void drawBand(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  if (!panel.hasBand) return;
  const double from = area.xAt(panel.bandFrom);
  colour(cr, kBandColour);
  cairo_rectangle(cr, from, area.top(), area.xAt(panel.bandTo) - from, area.bottom() - area.top());
  cairo_fill(cr);
}

void drawBandLabel(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  if (panel.hasBand) label(cr, area.xAt(panel.bandFrom) + 2, area.bottom() - 20, panel.bandLabel);
}

// Drawn over the waveform and the trace, each on a white halo and on whole pixels, so
// that a mark stays visible over the loudest material.
void drawMarkers(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  const double dashes[] = {5.0, 3.0};
  for (const PlotMarker& marker : panel.markers) {
    const double x = std::floor(area.xAt(marker.sample)) + 0.5;
    cairo_set_dash(cr, dashes, marker.label.empty() ? 0 : 2, 0.0);
    colour(cr, kMarkerHalo);
    cairo_set_line_width(cr, 3.0);
    line(cr, x, area.top(), x, area.bottom());
    colour(cr, kMarkerColour);
    cairo_set_line_width(cr, 1.0);
    line(cr, x, area.top(), x, area.bottom());
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);
  cairo_set_line_width(cr, 1.0);
  // A label that would run into one before it on its row goes a row lower.
  std::vector<double> rowEnds;
  for (const PlotMarker& marker : panel.markers) {
    if (marker.label.empty()) continue;
    const double x = area.xAt(marker.sample) + 3;
    size_t row = 0;
    while (row < rowEnds.size() && rowEnds[row] > x) ++row;
    if (row == rowEnds.size()) rowEnds.push_back(0.0);
    rowEnds[row] = x + label(cr, x, area.top() + 2 + 18.0 * row, marker.label) + 4;
  }
}

double traceY(const PlotLane& lane, double value) {
  return lane.y + lane.height * (1.0 - std::clamp(value, 0.0, 1.0));
}

// The trace runs from the bottom of the lower lane (0) to the top of the upper one (1),
// on an axis of its own in volts at the right.
void drawTrace(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  if (panel.trace.empty()) return;
  const PlotLane whole{area.upper.x, area.top(), area.upper.width, area.bottom() - area.top()};
  drawColumns(cr, whole, panel.trace, kTraceColour, 1.5, traceY);
  const double axisX = whole.x + whole.width;
  for (int volts = 0; volts <= 10; volts += 2) {
    const double y = traceY(whole, volts / 10.0);
    colour(cr, kTraceColour);
    line(cr, axisX, y, axisX + 4, y);
    text(cr, axisX + 6, y + 3.5, std::to_string(volts) + " V", 10.0, kTraceColour);
  }
  colour(cr, kTraceColour);
  line(cr, axisX, whole.y, axisX, whole.y + whole.height);
  label(cr, axisX - 130, area.top() + 2, panel.traceLabel + " (axis at right)");
}

void drawLane(cairo_t* cr, const PlotLane& lane, const std::vector<ColumnRange>& ranges,
              const Rgba& c) {
  cairo_save(cr);
  cairo_rectangle(cr, lane.x, lane.y, lane.width, lane.height);
  cairo_clip(cr);
  drawColumns(cr, lane, ranges, c, 1.0, waveY);
  cairo_restore(cr);
  colour(cr, kGridColour);
  cairo_rectangle(cr, lane.x, lane.y, lane.width, lane.height);
  cairo_stroke(cr);
}

// The volts drawn from the lane's low to its high, inside a margin that keeps a value at
// either end in sight.
void drawControlLane(cairo_t* cr, const PlotLane& lane, const ControlLane& control) {
  colour(cr, kGridColour);
  cairo_rectangle(cr, lane.x, lane.y, lane.width, lane.height);
  cairo_stroke(cr);
  const double span = std::max(control.high - control.low, 1e-9);
  std::vector<ColumnRange> shares;
  for (const ColumnRange& volts : control.volts) {
    shares.push_back({static_cast<float>((volts.low - control.low) / span),
                      static_cast<float>((volts.high - control.low) / span)});
  }
  const PlotLane inside{lane.x, lane.y + 2, lane.width, lane.height - 4};
  drawColumns(cr, inside, shares, kControlColour, 1.0, traceY);
  text(cr, 6, lane.y + 11, control.pin, 11.0, kControlColour);
  char range[48];
  std::snprintf(range, sizeof range, "%g to %g V", control.low, control.high);
  text(cr, 6, lane.y + 23, range, 9.0);
}

void drawPanel(cairo_t* cr, const PlotPanel& panel, int index) {
  text(cr, leftLane(index).x, index * kPanelHeight + 22, panel.title, 14.0);
  const int controls = static_cast<int>(panel.controls.size());
  for (int k = 0; k < controls; ++k) {
    drawControlLane(cr, controlLane(index, k), panel.controls[static_cast<size_t>(k)]);
  }
  cairo_translate(cr, 0, controls * kControlLaneHeight);
  const Area area{leftLane(index), rightLane(index), panel.samples};
  drawBand(cr, area, panel);
  drawTimeAxis(cr, area, panel.sampleRate, area.top() - controls * kControlLaneHeight);
  if (panel.mono) {
    drawAmplitudeAxis(cr, monoLane(index), "mono", kLeftColour);
    drawLane(cr, monoLane(index), panel.left, kLeftColour);
  } else {
    drawAmplitudeAxis(cr, area.upper, "left", kLeftColour);
    drawAmplitudeAxis(cr, area.lower, "right", kRightColour);
    drawLane(cr, area.upper, panel.left, kLeftColour);
    drawLane(cr, area.lower, panel.right, kRightColour);
  }
  drawTrace(cr, area, panel);
  drawMarkers(cr, area, panel);
  drawBandLabel(cr, area, panel);
}

}  // namespace

bool drawWaveformPlot(const std::string& path, const std::vector<PlotPanel>& panels,
                      std::string& error) {
  int height = 0;
  for (const PlotPanel& panel : panels) {
    height += kPanelHeight + kControlLaneHeight * static_cast<int>(panel.controls.size());
  }
  std::unique_ptr<cairo_surface_t, DestroyCairo> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPlotWidth, height));
  std::unique_ptr<cairo_t, DestroyCairo> cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Each panel drawn where it would lie without control lanes, moved down by those above it.
  int below = 0;
  for (size_t i = 0; i < panels.size(); ++i) {
    cairo_save(cr.get());
    cairo_translate(cr.get(), 0, below);
    drawPanel(cr.get(), panels[i], static_cast<int>(i));
    cairo_restore(cr.get());
    below += kControlLaneHeight * static_cast<int>(panels[i].controls.size());
  }
  return writePng(surface.get(), path, error);
}
