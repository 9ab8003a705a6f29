#include "render_plot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_wav.h"
#include "wav_builder.h"
#include "wave_format.h"

namespace {

// A file of 1001 frames, so that Start Adj and End Adj in signal units read as
// thousandths of it.
struct PlotCase {
  StereoOutline input;
  PlayableFile file;

  PlotCase() {
    input.frames = 1001;
    file.ok = true;
    file.frames = 1001;
    file.sampleRate = 22050;
    file.loopEnd = 1000;  // as the check leaves a file without a loop: the last frame
  }
};

TEST(RenderPlot, TheInputPanelShadesThePlayRangeAsTheModuleClampsIt) {
  PlotCase plot;
  const RenderPlot output(6, 44100);
  auto panels = output.panels("in.wav", plot.input, plot.file, {-0.2f, 1.5f});
  EXPECT_TRUE(panels[0].hasBand);
  EXPECT_DOUBLE_EQ(panels[0].bandFrom, 0.0);
  EXPECT_DOUBLE_EQ(panels[0].bandTo, 1000.0);

  panels = output.panels("in.wav", plot.input, plot.file, {0.25f, 0.5f});
  EXPECT_DOUBLE_EQ(panels[0].bandFrom, 250.0);
  EXPECT_DOUBLE_EQ(panels[0].bandTo, 500.0);
}

// Start Adj above End Adj: nothing plays without Repeat, and with it the frame at Start
// Adj is held. Neither is a range to shade.
TEST(RenderPlot, AnInvertedRangeIsNotShadedButMarkedWithWhatTheModulePlays) {
  PlotCase plot;
  const RenderPlot output(6, 44100);
  const struct {
    bool repeat;
    const char* label;
  } cases[] = {{false, "Start Adj above End Adj: plays nothing"},
               {true, "Start Adj above End Adj: holds this frame"}};
  for (const auto& c : cases) {
    RenderStart start{0.7f, 0.3f, c.repeat};
    const auto panels = output.panels("in.wav", plot.input, plot.file, start);
    EXPECT_FALSE(panels[0].hasBand);
    ASSERT_EQ(panels[0].markers.size(), 1u);
    EXPECT_NEAR(panels[0].markers[0].sample, 700.0, 1e-3);
    EXPECT_EQ(panels[0].markers[0].label, c.label);
  }
  RenderStart empty{0.5f, 0.5f, false};  // one frame: a range, if a short one
  EXPECT_TRUE(output.panels("in.wav", plot.input, plot.file, empty)[0].hasBand);
}

TEST(RenderPlot, AMonoInputIsDrawnAsOneChannel) {
  PlotCase plot;
  const RenderPlot output(6, 44100);
  EXPECT_FALSE(output.panels("in.wav", plot.input, plot.file, {})[0].mono);
  plot.input.mono = true;
  const auto panels = output.panels("in.wav", plot.input, plot.file, {});
  EXPECT_TRUE(panels[0].mono);
  EXPECT_FALSE(panels[1].mono) << "the module's output has two channels";
}

TEST(RenderPlot, TheInputPanelMarksTheFilesLoopOnlyWhenItHasOne) {
  PlotCase plot;
  const RenderPlot output(6, 44100);
  EXPECT_TRUE(output.panels("in.wav", plot.input, plot.file, {})[0].markers.empty());
  plot.file.hasLoop = true;
  plot.file.loopStart = 100;
  plot.file.loopEnd = 800;
  const auto panels = output.panels("in.wav", plot.input, plot.file, {});
  ASSERT_EQ(panels[0].markers.size(), 2u);
  EXPECT_EQ(panels[0].markers[0].sample, 100.0);
  EXPECT_EQ(panels[0].markers[0].label, "loop start");
  EXPECT_EQ(panels[0].markers[1].sample, 800.0);
  EXPECT_EQ(panels[0].markers[1].label, "loop end");
}

TEST(RenderPlot, TheOutputPanelTracesFilePosAndMarksWherePlayJumpedAcrossBlocks) {
  PlotCase plot;
  RenderPlot output(6, 44100);
  const float silence[6] = {};
  const float filePos[] = {0.500f, 0.505f, 0.200f, 0.205f, 0.210f, 0.900f};
  // The jump at sample 2 lies on the seam between the blocks.
  EXPECT_TRUE(output.take({0, 2, silence, silence, filePos, silence}));
  EXPECT_TRUE(output.take({2, 4, silence, silence, filePos + 2, silence}));
  const auto panels = output.panels("in.wav", plot.input, plot.file, {});
  EXPECT_EQ(panels[1].sampleRate, 44100.0);
  EXPECT_EQ(panels[1].samples, 6.0);
  ASSERT_EQ(panels[1].trace.size(), static_cast<size_t>(plotColumns()));
  EXPECT_EQ(panels[1].trace.front().high, 0.500f);
  EXPECT_EQ(panels[1].trace.back().low, 0.900f);
  ASSERT_EQ(panels[1].markers.size(), 2u);
  EXPECT_EQ(panels[1].markers[0].sample, 2.0);
  EXPECT_EQ(panels[1].markers[1].sample, 5.0);
}

// The input is drawn from the frames the module plays: here 16-bit samples in 4-byte slots,
// of which the module reads the first 2 bytes, the other 2 loud noise that it never plays.
TEST(RenderPlot, TheInputIsOutlinedFromTheFramesTheModulePlays) {
  constexpr int kFrames = 600;
  Bytes data;
  for (int k = 0; k < kFrames; ++k) {
    putLe16(data, static_cast<uint32_t>(k % 100 * 10));  // left
    putLe16(data, 0x7FFF);
    putLe16(data, static_cast<uint32_t>(-(k % 100) * 10));  // right
    putLe16(data, 0x8000);
  }
  const Bytes file =
      WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, 8)).data(data).sized();
  const std::string path = testPath("plot-wide-slots.wav");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  StereoOutline outline;
  std::string error;
  ASSERT_TRUE(readStereoOutline(path, 100, outline, error)) << error;
  EXPECT_EQ(outline.frames, kFrames);
  EXPECT_FALSE(outline.mono);
  ASSERT_EQ(outline.left.size(), 100u);
  float highest = 0.0f, lowest = 0.0f;
  for (int c = 0; c < 100; ++c) {
    highest = std::max(highest, outline.left[c].high);
    lowest = std::min(lowest, outline.right[c].low);
  }
  EXPECT_EQ(highest, 990 * SCALE_16);
  EXPECT_EQ(lowest, -990 * SCALE_16);
}

}  // namespace
