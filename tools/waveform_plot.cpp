#include "waveform_plot.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "envelope.h"

namespace {

constexpr int kWidth = 1400;
constexpr int kPanelHeight = 320;
constexpr double kLeft = 50.0;
constexpr double kRight = 20.0;
constexpr double kTop = 34.0;     // room for the title above a panel
constexpr double kBottom = 30.0;  // room for the time axis below it

struct Rgba {
  double r, g, b, a;
};
const Rgba kLeftColour{0.12, 0.38, 0.75, 0.85};
const Rgba kRightColour{0.90, 0.45, 0.10, 0.55};
const Rgba kBandColour{0.30, 0.70, 0.35, 0.15};
const Rgba kMarkerColour{0.80, 0.10, 0.10, 0.9};
const Rgba kTraceColour{0.10, 0.55, 0.20, 0.9};
const Rgba kTextColour{0.1, 0.1, 0.1, 1.0};
const Rgba kGridColour{0.0, 0.0, 0.0, 0.12};

struct DestroyCairo {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

void colour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The plotting area of one panel, and the way samples and values map into it.
struct Area {
  double x, y, width, height;
  double samples;

  double xAt(double sample) const { return x + width * sample / std::max(1.0, samples); }
  double yAt(double value) const { return y + height * (0.5 - 0.5 * value); }
};

void text(cairo_t* cr, double x, double y, const std::string& words, double size = 12.0,
          const Rgba& c = kTextColour) {
  colour(cr, c);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, words.c_str());
}

using ValueToY = double (*)(const Area& area, double value);

double waveY(const Area& area, double value) { return area.yAt(value); }
// A trace runs from the bottom (0) to the top (1) of the panel.
double traceY(const Area& area, double value) { return area.y + area.height * (1.0 - value); }

// One vertical stroke per pixel column, from the column's lowest value to its highest.
void drawColumns(cairo_t* cr, const Area& area, const std::vector<float>& samples, const Rgba& c,
                 double lineWidth, ValueToY y) {
  const std::vector<ColumnRange> ranges = envelope(samples, static_cast<int>(area.width));
  colour(cr, c);
  cairo_set_line_width(cr, lineWidth);
  for (size_t col = 0; col < ranges.size(); ++col) {
    const double x = area.x + col + 0.5;
    cairo_move_to(cr, x, y(area, ranges[col].high));
    cairo_line_to(cr, x, y(area, ranges[col].low) + 0.5);
  }
  cairo_stroke(cr);
}

// Ticks at 1, 2 or 5 times a power of ten seconds, about ten across the panel.
void drawTimeAxis(cairo_t* cr, const Area& area, double sampleRate) {
  const double seconds = area.samples / sampleRate;
  const double rough = std::max(seconds / 10.0, 1e-6);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double step = rough / power < 2 ? 2 * power : rough / power < 5 ? 5 * power : 10 * power;
  for (double t = 0.0; t <= seconds + 1e-9; t += step) {
    const double x = area.xAt(t * sampleRate);
    colour(cr, kGridColour);
    cairo_move_to(cr, x, area.y);
    cairo_line_to(cr, x, area.y + area.height);
    cairo_stroke(cr);
    char label[32];
    std::snprintf(label, sizeof label, "%g s", t);
    text(cr, x - 10, area.y + area.height + 16, label, 11.0);
  }
  colour(cr, kGridColour);
  cairo_move_to(cr, area.x, area.yAt(0.0));
  cairo_line_to(cr, area.x + area.width, area.yAt(0.0));
  cairo_stroke(cr);
}

void drawBand(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  if (!panel.hasBand) return;
  const double from = area.xAt(panel.bandFrom);
  colour(cr, kBandColour);
  cairo_rectangle(cr, from, area.y, area.xAt(panel.bandTo) - from, area.height);
  cairo_fill(cr);
  text(cr, from + 4, area.y + area.height - 6, panel.bandLabel, 11.0);
}

void drawMarkers(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  const double dashes[] = {5.0, 3.0};
  for (const PlotMarker& marker : panel.markers) {
    const double x = area.xAt(marker.sample);
    colour(cr, kMarkerColour);
    cairo_set_dash(cr, dashes, marker.label.empty() ? 0 : 2, 0.0);
    cairo_set_line_width(cr, marker.label.empty() ? 0.7 : 1.2);
    cairo_move_to(cr, x, area.y);
    cairo_line_to(cr, x, area.y + area.height);
    cairo_stroke(cr);
    if (!marker.label.empty()) text(cr, x + 3, area.y + 12, marker.label, 11.0);
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

void drawTrace(cairo_t* cr, const Area& area, const PlotPanel& panel) {
  if (panel.trace == nullptr || panel.trace->empty()) return;
  drawColumns(cr, area, *panel.trace, kTraceColour, 1.5, traceY);
  text(cr, area.x + area.width - 160, area.y + 12, panel.traceLabel, 11.0);
}

void drawPanel(cairo_t* cr, const PlotPanel& panel, double top) {
  const Area area{kLeft, top + kTop, kWidth - kLeft - kRight, kPanelHeight - kTop - kBottom,
                  static_cast<double>(panel.left->size())};
  text(cr, kLeft, top + 22, panel.title, 14.0);
  text(cr, kWidth - kRight - 90, top + 22, "left", 12.0, kLeftColour);
  text(cr, kWidth - kRight - 55, top + 22, "right", 12.0, kRightColour);
  drawBand(cr, area, panel);
  drawTimeAxis(cr, area, panel.sampleRate);
  drawColumns(cr, area, *panel.right, kRightColour, 1.0, waveY);
  drawColumns(cr, area, *panel.left, kLeftColour, 1.0, waveY);
  drawMarkers(cr, area, panel);
  drawTrace(cr, area, panel);
  colour(cr, kGridColour);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_stroke(cr);
}

}  // namespace

bool drawWaveformPlot(const std::string& path, const std::vector<PlotPanel>& panels,
                      std::string& error) {
  const int height = kPanelHeight * static_cast<int>(panels.size());
  std::unique_ptr<cairo_surface_t, DestroyCairo> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height));
  std::unique_ptr<cairo_t, DestroyCairo> cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (size_t i = 0; i < panels.size(); ++i) drawPanel(cr.get(), panels[i], i * kPanelHeight);
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}
