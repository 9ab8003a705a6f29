#include "render_plot.h"

#include <gtest/gtest.h>

namespace {

// A file of 1001 frames, so that Start Adj and End Adj in signal units read as
// thousandths of it.
struct PlotCase {
  StereoSamples input{std::vector<float>(1001), std::vector<float>(1001), 22050};
  PlayableFile file;
  RenderedSignals output;

  PlotCase() {
    file.ok = true;
    file.frames = 1001;
    file.sampleRate = 22050;
    output.left.assign(6, 0.0f);
    output.right.assign(6, 0.0f);
    output.filePos = {0.500f, 0.505f, 0.200f, 0.205f, 0.210f, 0.900f};
  }
};

TEST(RenderPlot, TheInputPanelShadesThePlayRangeAsTheModuleClampsIt) {
  PlotCase plot;
  plot.output.startAdj = -0.2f;
  plot.output.endAdj = 1.5f;
  auto panels = renderPlotPanels("in.wav", plot.input, plot.file, plot.output, 44100);
  EXPECT_TRUE(panels[0].hasBand);
  EXPECT_DOUBLE_EQ(panels[0].bandFrom, 0.0);
  EXPECT_DOUBLE_EQ(panels[0].bandTo, 1000.0);

  plot.output.startAdj = 0.25f;
  plot.output.endAdj = 0.5f;
  panels = renderPlotPanels("in.wav", plot.input, plot.file, plot.output, 44100);
  EXPECT_DOUBLE_EQ(panels[0].bandFrom, 250.0);
  EXPECT_DOUBLE_EQ(panels[0].bandTo, 500.0);
}

TEST(RenderPlot, TheInputPanelMarksTheFilesLoopOnlyWhenItHasOne) {
  PlotCase plot;
  EXPECT_TRUE(
      renderPlotPanels("in.wav", plot.input, plot.file, plot.output, 44100)[0].markers.empty());
  plot.file.loopStart = 100;
  plot.file.loopEnd = 800;
  const auto panels = renderPlotPanels("in.wav", plot.input, plot.file, plot.output, 44100);
  ASSERT_EQ(panels[0].markers.size(), 2u);
  EXPECT_EQ(panels[0].markers[0].sample, 100.0);
  EXPECT_EQ(panels[0].markers[0].label, "loop start");
  EXPECT_EQ(panels[0].markers[1].sample, 800.0);
  EXPECT_EQ(panels[0].markers[1].label, "loop end");
}

TEST(RenderPlot, TheOutputPanelTracesFilePosAndMarksWherePlayJumped) {
  PlotCase plot;
  const auto panels = renderPlotPanels("in.wav", plot.input, plot.file, plot.output, 44100);
  EXPECT_EQ(panels[1].trace, &plot.output.filePos);
  EXPECT_EQ(panels[1].sampleRate, 44100.0);
  ASSERT_EQ(panels[1].markers.size(), 2u);
  EXPECT_EQ(panels[1].markers[0].sample, 2.0);
  EXPECT_EQ(panels[1].markers[1].sample, 5.0);
}

}  // namespace
