// The strokes and words every part of the plot is drawn with, on a cairo context: colours,
// lines on whole coordinates as given, and text, plain or on a pale box so that it stays
// legible over loud material.
#pragma once

#include <cairo.h>

#include <string>

struct Rgba {
  double r, g, b, a;
};
constexpr Rgba kTextColour{0.1, 0.1, 0.1, 1.0};

struct DestroyCairo {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

void colour(cairo_t* cr, const Rgba& c);
void line(cairo_t* cr, double x0, double y0, double x1, double y1);
void text(cairo_t* cr, double x, double y, const std::string& words, double size = 12.0,
          const Rgba& c = kTextColour);
// Text on a pale box: x and y are the box's top left corner. Answers the box's width.
double label(cairo_t* cr, double x, double y, const std::string& words, double size = 11.0);
