// Renders through the real module library, read back with libsndfile and compared with
// libsndfile's reading of the input.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>

#include "render_fixture.h"
#include "test_wav.h"
#include "wave_format.h"

namespace {

constexpr int32_t kFrames = 3000;
constexpr int32_t kRate = 44100;

class RenderOutput : public ::testing::Test {
 protected:
  // A stereo 16-bit ramp at the host's rate, so that the recorded pitch steps one frame
  // per output sample and each output sample is one input frame.
  void SetUp() override {
    input = rampWav(kFrames).writeTo(scratchPath("ramp.wav"));
    decoded = readShorts(input).samples;
    ASSERT_EQ(decoded.size(), 2u * kFrames);
  }

  // Frame k of the input as the module's reader scales it.
  float inputAt(int32_t frame, int channel) const {
    return decoded[2 * frame + channel] * SCALE_16;
  }

  ReadBack<float> render(std::vector<std::string> options, const std::string& name) {
    const std::string output = scratchPath(name);
    options.insert(options.begin(), {input, "-o", output});
    const ToolRun run = runTool(options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readFloats(output);
  }

  std::string input;
  std::vector<short> decoded;
};

TEST_F(RenderOutput, AtTheRecordedPitchEveryInputFramePlaysOnceThenSilence) {
  const ReadBack<float> out = render({"--repeat", "off", "--duration", "0.08"}, "forward.wav");
  ASSERT_EQ(out.info.channels, 2);
  EXPECT_EQ(out.info.samplerate, kRate);
  ASSERT_EQ(out.info.frames, 3528);
  for (int32_t i = 0; i < out.info.frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const float expected = i < kFrames ? inputAt(i, c) : 0.0f;
      ASSERT_FLOAT_EQ(out.samples[2 * i + c], expected) << "sample " << i << " channel " << c;
    }
  }
}

TEST_F(RenderOutput, ReverseAfterARewindPlaysFromTheLastFrameDown) {
  const ReadBack<float> out =
      render({"--repeat", "off", "--direction", "rev", "--rewind", "0+0.001:10"}, "reverse.wav");
  ASSERT_EQ(out.info.frames, kFrames);
  for (int32_t i = 0; i < kFrames; ++i) {
    ASSERT_FLOAT_EQ(out.samples[2 * i], inputAt(kFrames - 1 - i, 0)) << "sample " << i;
  }
}

TEST_F(RenderOutput, AGateTimelinePlaysWhileItIsOpen) {
  // Open for 10 ms: 441 samples at 44100 Hz.
  const ReadBack<float> out = render({"--repeat", "off", "--gate", "0:10,0.01:0"}, "gated.wav");
  ASSERT_EQ(out.info.frames, kFrames);
  for (int32_t i = 0; i < kFrames; ++i) {
    ASSERT_FLOAT_EQ(out.samples[2 * i + 1], i < 441 ? inputAt(i, 1) : 0.0f) << "sample " << i;
  }
}

TEST_F(RenderOutput, AFileAtHalfTheHostsRatePlaysEachFrameOverTwoSamples) {
  const std::string slow = rampWav(kFrames, 2, 16, kRate / 2).writeTo(scratchPath("slow.wav"));
  const ToolRun run = runTool({slow, "-o", scratchPath("slow-out.wav"), "--repeat", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ReadBack<float> out = readFloats(scratchPath("slow-out.wav"));
  ASSERT_EQ(out.info.frames, 2 * kFrames);
  for (int32_t k = 0; k + 1 < kFrames; ++k) {
    const float here = inputAt(k, 0);
    const float next = inputAt(k + 1, 0);
    ASSERT_FLOAT_EQ(out.samples[4 * k], here) << "frame " << k;
    ASSERT_NEAR(out.samples[4 * k + 2], here + (next - here) * 0.5f, 1e-6) << "frame " << k;
  }
}

TEST_F(RenderOutput, SixteenBitOutputGivesBackTheInputsSamplesExactly) {
  // Values within a quarter of full scale, where the reader's scale, a hair above
  // 1/32768, still rounds back to the sample it read.
  TestWav quiet = rampWav(kFrames);
  for (int32_t& sample : quiet.samples) sample /= 4;
  const std::string path = quiet.writeTo(scratchPath("quiet.wav"));
  const std::string output = scratchPath("quiet-16.wav");
  const ToolRun run = runTool({path, "-o", output, "--repeat", "off", "--format", "16"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ReadBack<short> out = readShorts(output);
  EXPECT_EQ(out.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(out.samples, readShorts(path).samples);
}

TEST_F(RenderOutput, TheBlockSizeChangesNothing) {
  const std::vector<std::string> options = {
      "--pitch", "0:0st,0.05~7st", "--rewind", "0.03+0.001:10", "--end-adj",
      "8",       "--duration",     "0.12"};
  auto with = [&](const char* block) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--block-size", block});
    return render(args, std::string("block-") + block + ".wav").samples;
  };
  const std::vector<float> reference = with("1024");
  ASSERT_EQ(reference.size(), 2u * 5292);
  EXPECT_EQ(with("1"), reference);
  EXPECT_EQ(with("37"), reference);
}

TEST_F(RenderOutput, TheCsvFollowsFilePosAndPlayLength) {
  const std::string csv = scratchPath("forward.csv");
  render({"--repeat", "off", "--csv", csv, "--csv-every", "1000"}, "with-csv.wav");
  std::ifstream in(csv);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "sample,seconds,file_pos,play_length_ms");
  const double lastFrame = kFrames - 1;
  for (int row = 0; row < 3; ++row) {
    int sample = 0;
    double seconds = 0, filePos = 0, playLength = 0;
    char comma = 0;
    ASSERT_TRUE(in >> sample >> comma >> seconds >> comma >> filePos >> comma >> playLength);
    EXPECT_EQ(sample, 1000 * row);
    EXPECT_NEAR(seconds, sample / double(kRate), 1e-9);
    // File Pos shows the position after the step past the sample just played.
    EXPECT_NEAR(filePos, (sample + 1) / lastFrame, 1e-6) << "row " << row;
    EXPECT_NEAR(playLength, lastFrame / kRate * 1000.0, 1e-3) << "row " << row;
  }
}

TEST_F(RenderOutput, ThePlotIsAPngWithAPanelForInputAndOutput) {
  const std::string png = scratchPath("plot.png");
  render({"--plot", png, "--use-file-loop", "on", "--duration", "0.2"}, "plotted.wav");
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 1400);
  EXPECT_EQ(cairo_image_surface_get_height(image), 640);
  cairo_surface_destroy(image);
}

}  // namespace
