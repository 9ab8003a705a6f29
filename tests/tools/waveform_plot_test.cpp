// The plot's picture read back from its PNG: its size, the two channels in lanes of
// their own colours, and labels kept readable over loud material.
#include "waveform_plot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "test_wav.h"
#include "time_ticks.h"

namespace {

struct Pixel {
  int r, g, b;
};

class Png {
 public:
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  Pixel at(double x, double y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t word = 0;
    std::memcpy(&word, data + static_cast<int>(y) * stride + 4 * static_cast<int>(x), 4);
    return {static_cast<int>(word >> 16 & 0xFF), static_cast<int>(word >> 8 & 0xFF),
            static_cast<int>(word & 0xFF)};
  }

 private:
  cairo_surface_t* surface_;
};

bool pale(const Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }
bool blue(const Pixel& p) { return p.b > p.r + 60 && p.b > p.g + 30; }
bool orange(const Pixel& p) { return p.r > p.b + 100 && p.r > p.g + 40; }
bool dark(const Pixel& p) { return p.r < 120 && p.g < 120 && p.b < 120; }

TEST(WaveformPlot, DrawsEachChannelInItsOwnLaneWithAxesAndLabelsOnPaleBoxes) {
  PlotPanel panel;
  panel.title = "loud";
  // Full scale on the left, half scale on the right, over the whole width.
  panel.left.assign(static_cast<size_t>(plotColumns()), {-1.0f, 1.0f});
  panel.right.assign(static_cast<size_t>(plotColumns()), {-0.5f, 0.5f});
  panel.samples = 44100;
  panel.hasBand = true;
  panel.bandFrom = 0;
  panel.bandTo = 22050;
  panel.bandLabel = "play range";
  const std::string path = testPath("waveform-plot.png");
  std::string error;
  ASSERT_TRUE(drawWaveformPlot(path, {panel, panel}, error)) << error;

  const Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), kPlotWidth);
  EXPECT_EQ(png.height(), 2 * kPanelHeight);
  for (int index : {0, 1}) {
    const PlotLane left = leftLane(index);
    const PlotLane right = rightLane(index);
    const double x = left.x + left.width * 0.75;
    EXPECT_TRUE(blue(png.at(x, left.y + left.height * 0.1))) << "panel " << index;
    EXPECT_TRUE(orange(png.at(x, right.y + right.height * 0.5))) << "panel " << index;
    // The right channel reaches half scale only: above it its lane is bare.
    EXPECT_TRUE(pale(png.at(x, right.y + right.height * 0.1))) << "panel " << index;
    // The band's label lies over the loud right channel, on its pale box.
    EXPECT_TRUE(pale(png.at(right.x + 3, right.y + right.height - 19))) << "panel " << index;
    // The amplitude axis writes "1" beside the top of each lane.
    bool written = false;
    for (double ax = left.x - 30; ax < left.x - 4; ++ax) {
      for (double ay = left.y - 6; ay < left.y + 6; ++ay) written = written || dark(png.at(ax, ay));
    }
    EXPECT_TRUE(written) << "panel " << index;
  }
}

TEST(WaveformPlot, TimeTicksSuitTheLengthAndNeverFallBetweenSamples) {
  const struct {
    double seconds;
    double rate;
    double step;
    const char* unit;
  } cases[] = {
      {6.0 / 22050, 22050, 5e-5, "\u00b5s"},  // one sample is 45 us: ticks 50 us apart
      {2.0 / 44100, 44100, 5e-5, "\u00b5s"},
      {0.05, 44100, 0.005, "ms"},
      {2.5, 44100, 0.5, "s"},
      {59, 44100, 10, "s"},
      {600, 44100, 60, "clock"},  // ten minutes: a tick a minute
      {3600, 44100, 600, "clock"},
      {86400, 44100, 7200, "clock"},
  };
  for (const auto& c : cases) {
    const TimeTicks ticks = timeTicks(c.seconds, c.rate);
    EXPECT_NEAR(ticks.step, c.step, c.step * 1e-9) << c.seconds;
    EXPECT_STREQ(ticks.unit, c.unit) << c.seconds;
    EXPECT_GE(ticks.step * c.rate, 1.0) << c.seconds;
  }
}

TEST(WaveformPlot, TickLabelsReadAsAClockFromAMinuteOn) {
  const struct {
    double seconds;
    double length;
    const char* label;
  } cases[] = {
      {0.25, 0.5, "250 ms"}, {1.5, 2.5, "1.5 s"},     {570, 600, "9:30"},
      {600, 600, "10:00"},   {3900, 7200, "1:05:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tickLabel(c.seconds, timeTicks(c.length, 44100)), c.label) << c.seconds;
  }
}

bool red(const Pixel& p) { return p.r > 180 && p.g < 80 && p.b < 80; }
bool green(const Pixel& p) { return p.g > p.r + 40 && p.g > p.b + 20; }

// Whether any pixel of the box [x0, x1) x [y0, y1) is of a kind.
template <typename Kind>
bool anyIn(const Png& png, double x0, double x1, double y0, double y1, Kind kind) {
  for (double x = x0; x < x1; ++x) {
    for (double y = y0; y < y1; ++y) {
      if (kind(png.at(x, y))) return true;
    }
  }
  return false;
}

// A ten-minute panel of loud material with a jump, a File Pos trace, and a mono panel.
TEST(WaveformPlot, MarksStandOutOverLoudMaterialAndTheTraceAndMonoHaveAxesOfTheirOwn) {
  PlotPanel stereo;
  stereo.left.assign(static_cast<size_t>(plotColumns()), {-1.0f, 1.0f});
  stereo.right = stereo.left;
  stereo.samples = 600.0 * 44100;
  stereo.markers.push_back({stereo.samples / 3, ""});
  stereo.trace.assign(static_cast<size_t>(plotColumns()), {0.5f, 0.5f});
  stereo.traceLabel = "File Pos";
  PlotPanel mono = stereo;
  mono.mono = true;
  mono.trace.clear();
  mono.markers.clear();
  const std::string path = testPath("waveform-marks.png");
  std::string error;
  ASSERT_TRUE(drawWaveformPlot(path, {stereo, mono}, error)) << error;
  const Png png(path);
  ASSERT_TRUE(png.ok());

  const PlotLane upper = leftLane(0);
  const PlotLane lower = rightLane(0);
  const double markX = upper.x + upper.width / 3;
  EXPECT_TRUE(anyIn(png, markX - 1, markX + 2, upper.y + 20, upper.y + 21, red));
  EXPECT_TRUE(anyIn(png, markX - 1, markX + 2, lower.y + 20, lower.y + 21, red));
  // The trace's own axis, 0 to 10 V, in the margin at the right: "10 V" at the top.
  const double axisX = upper.x + upper.width;
  EXPECT_TRUE(anyIn(png, axisX + 4, kPlotWidth, upper.y - 5, upper.y + 6, green));
  EXPECT_TRUE(anyIn(png, axisX + 4, kPlotWidth, lower.y + lower.height - 6,
                    lower.y + lower.height + 5, green));
  // The last tick's label, 10:00, stays whole inside the picture.
  const double labelTop = lower.y + lower.height + 5;
  EXPECT_TRUE(anyIn(png, kPlotWidth - 40, kPlotWidth - 2, labelTop, labelTop + 14, dark));
  EXPECT_FALSE(anyIn(png, kPlotWidth - 2, kPlotWidth, labelTop, labelTop + 14, dark));

  // One lane the height of both, the gap between them included, under one name.
  const PlotLane monoLane = leftLane(1);
  const double gapY = monoLane.y + monoLane.height + 8;
  EXPECT_TRUE(blue(png.at(monoLane.x + 100, gapY)));
  EXPECT_FALSE(
      anyIn(png, 0, monoLane.x - 30, rightLane(1).y, rightLane(1).y + rightLane(1).height, orange));
}

}  // namespace
