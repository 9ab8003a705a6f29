// The plot's picture read back from its PNG: its size, the two channels in lanes of
// their own colours, and labels kept readable over loud material.
#include "waveform_plot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "test_wav.h"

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
      {3600, 44100, 500, "s"},
  };
  for (const auto& c : cases) {
    const TimeTicks ticks = timeTicks(c.seconds, c.rate);
    EXPECT_NEAR(ticks.step, c.step, c.step * 1e-9) << c.seconds;
    EXPECT_STREQ(ticks.unit, c.unit) << c.seconds;
    EXPECT_GE(ticks.step * c.rate, 1.0) << c.seconds;
  }
}

}  // namespace
