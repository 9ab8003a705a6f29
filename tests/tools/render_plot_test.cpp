#include "render_plot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "render_options.h"
#include "test_wav.h"
#include "timeline.h"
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

std::map<std::string, InputTimeline> inputsOf(const std::vector<const char*>& options) {
  std::vector<const char*> argv = {"quorrel-render", "in.wav", "-o", "out.wav"};
  argv.insert(argv.end(), options.begin(), options.end());
  std::ostringstream out, err;
  const ParseOutcome parsed =
      parseRenderOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  return parsed.options ? parsed.options->inputs : std::map<std::string, InputTimeline>{};
}

std::vector<std::string> pinsOf(const std::vector<ControlLane>& lanes) {
  std::vector<std::string> pins;
  for (const ControlLane& lane : lanes) pins.push_back(lane.pin);
  return pins;
}

// The Gate, which the tool holds at 10 V when not told otherwise, always has its lane; the
// other inputs only when an option sets them, in the order the module lists its pins.
TEST(RenderPlot, TheOutputPanelHasALaneForEachControlInputTheOptionsSet) {
  const struct {
    std::vector<const char*> options;
    std::vector<std::string> pins;
  } cases[] = {
      {{}, {"Gate"}},
      {{"--pitch", "-12st"}, {"Gate", "Pitch"}},
      {{"--end-adj", "8", "--start-adj", "1", "--file-pos", "2", "--pitch", "6", "--rewind",
        "1+0.01:10", "--gate", "0:10,1:0"},
       {"Gate", "Rewind", "Pitch", "File Pos", "Start Adj", "End Adj"}},
  };
  for (const auto& c : cases) {
    const RenderPlot output(44100, 44100, inputsOf(c.options));
    const auto panels = output.panels("in.wav", PlotCase().input, PlotCase().file, {});
    EXPECT_EQ(pinsOf(panels[1].controls), c.pins) << c.pins.size();
    EXPECT_TRUE(panels[0].controls.empty()) << "the input panel runs on the file's time";
  }
}

// Over 1000 samples at 1 kHz, 10 columns of 100 samples, fed in blocks that do not fall on
// the columns' edges.
TEST(RenderPlot, EachControlLaneHoldsTheVoltsOfTheSamplesUnderEachColumn) {
  auto timeline = [](const char* text, bool semitones = false) {
    return parseTimeline(text, semitones);
  };
  const std::map<std::string, InputTimeline> inputs = {
      {"Gate", timeline("0:10,0.45:0")},       // closes in column 4
      {"Rewind", timeline("0.7+0.0001:10")},   // a pulse of one sample, at sample 700
      {"Pitch", timeline("0.3:-24st", true)},  // rests at 5 V until it steps to 3 V
      {"End Adj", timeline("0.5~0")},          // ramps from its rest at 10 V to 0 V at sample 500
  };
  ControlLanes controls(inputs, 1000.0, 1000, 10);
  for (int64_t at = 0; at < 1000; at += 64) {
    controls.add(at, static_cast<int32_t>(std::min<int64_t>(64, 1000 - at)));
  }
  const std::vector<ControlLane> lanes = controls.lanes();
  ASSERT_EQ(pinsOf(lanes), (std::vector<std::string>{"Gate", "Rewind", "Pitch", "End Adj"}));
  const auto& gate = lanes[0].volts;
  EXPECT_EQ(gate[3].low, 10.0f);
  EXPECT_EQ(gate[4].low, 0.0f);
  EXPECT_EQ(gate[4].high, 10.0f);
  EXPECT_EQ(gate[6].high, 0.0f);
  const auto& rewind = lanes[1].volts;
  EXPECT_EQ(rewind[7].high, 10.0f) << "a one-sample pulse shows in its column";
  EXPECT_EQ(rewind[7].low, 0.0f);
  EXPECT_EQ(rewind[5].high, 0.0f);
  EXPECT_EQ(rewind[9].high, 0.0f);
  const auto& pitch = lanes[2].volts;
  EXPECT_EQ(pitch[0].low, 5.0f) << "the recorded pitch before the first point";
  EXPECT_NEAR(pitch[5].high, 3.0f, 1e-6);
  const auto& endAdj = lanes[3].volts;
  // 2 V a column, each column reaching to its neighbour's first sample.
  EXPECT_NEAR(endAdj[0].high, 10.0f, 1e-6);
  EXPECT_NEAR(endAdj[0].low, 8.0f, 1e-5);
  EXPECT_NEAR(endAdj[2].high, 6.0f + 0.02f, 1e-5);
  EXPECT_NEAR(endAdj[2].low, 4.0f, 1e-5);
  EXPECT_NEAR(endAdj[9].high, 0.0f, 1e-6);
  for (const ControlLane& lane : lanes) {
    EXPECT_EQ(lane.low, 0.0) << lane.pin;
    EXPECT_EQ(lane.high, 10.0) << lane.pin;
  }
}

// Each lane's axis holds 0 to 10 V and whatever the input goes beyond them.
TEST(RenderPlot, AControlLanesRangeTakesInValuesBeyondZeroToTenVolts) {
  const std::map<std::string, InputTimeline> inputs = {{"Pitch", parseTimeline("0:-70st", true)},
                                                       {"File Pos", parseTimeline("0:12", false)}};
  ControlLanes controls(inputs, 1000.0, 100, 10);
  controls.add(0, 100);
  const std::vector<ControlLane> lanes = controls.lanes();
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_NEAR(lanes[0].low, 5.0 - 70.0 / 12.0, 1e-5);
  EXPECT_EQ(lanes[0].high, 10.0);
  EXPECT_EQ(lanes[1].low, 0.0);
  EXPECT_EQ(lanes[1].high, 12.0);
}

}  // namespace
