/*
 * Thin helpers over cairo that draw at once and leave the colour and font size they set on the
 * context for whatever is drawn next; line() sets neither and strokes with the current ones.
 */
#include "plot_pen.h"

namespace {

// Behind labels that lie over the waveform, so that loud material doesn't hide them.
constexpr Rgba kLabelBackground{1.0, 1.0, 1.0, 0.85};

}  // namespace

void colour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void text(cairo_t* cr, double x, double y, const std::string& words, double size, const Rgba& c) {
  colour(cr, c);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, words.c_str());
}

// The font size must be set before measuring, and the box filled before the words, or it would
// cover them. At size 11 the box is 16 high with the baseline 12 below its top, and 3 are left
// free on either side.
double label(cairo_t* cr, double x, double y, const std::string& words, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, words.c_str(), &extents);
  colour(cr, kLabelBackground);
  cairo_rectangle(cr, x, y, extents.x_advance + 6.0, size + 5.0);
  cairo_fill(cr);
  text(cr, x + 3.0, y + size + 1.0, words, size);
  return extents.x_advance + 6.0;
}
