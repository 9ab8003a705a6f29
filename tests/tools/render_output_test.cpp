// Renders through the real module library, read back with libsndfile and compared with
// libsndfile's reading of the input.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plot_lanes.h"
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

// Without a duration the render ends after the last frame plays.
TEST_F(RenderOutput, ReverseAfterARewindPlaysFromTheLastFrameDown) {
  const ReadBack<float> out =
      render({"--repeat", "off", "--direction", "rev", "--rewind", "0+0.001:10"}, "reverse.wav");
  ASSERT_EQ(out.info.frames, kFrames);
  for (int32_t i = 0; i < out.info.frames; ++i) {
    ASSERT_FLOAT_EQ(out.samples[2 * i], inputAt(kFrames - 1 - i, 0)) << "sample " << i;
  }
}

TEST_F(RenderOutput, AGateTimelinePlaysWhileItIsOpen) {
  // Open for 10 ms: 441 samples at 44100 Hz.
  const ReadBack<float> out =
      render({"--repeat", "off", "--gate", "0:10,0.01:0", "--duration", "0.02"}, "gated.wav");
  ASSERT_EQ(out.info.frames, 882);
  for (int32_t i = 0; i < out.info.frames; ++i) {
    ASSERT_FLOAT_EQ(out.samples[2 * i + 1], i < 441 ? inputAt(i, 1) : 0.0f) << "sample " << i;
  }
}

TEST_F(RenderOutput, AFileAtHalfTheHostsRatePlaysEachFrameOverTwoSamples) {
  const std::string slow = rampWav(kFrames, 2, 16, kRate / 2).writeTo(scratchPath("slow.wav"));
  const ToolRun run = runTool({slow, "-o", scratchPath("slow-out.wav"), "--repeat", "off"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ReadBack<float> out = readFloats(scratchPath("slow-out.wav"));
  // The last frame plays on sample 2 * (kFrames - 1), and play stops on the next.
  ASSERT_EQ(out.info.frames, 2 * kFrames - 1);
  for (int32_t k = 0; k + 1 < kFrames; ++k) {
    const float here = inputAt(k, 0);
    const float next = inputAt(k + 1, 0);
    ASSERT_FLOAT_EQ(out.samples[4 * k], here) << "frame " << k;
    ASSERT_NEAR(out.samples[4 * k + 2], here + (next - here) * 0.5f, 1e-6) << "frame " << k;
  }
}

// Every sample of either width comes back from a render at the file's own rate and
// pitch, the widest ones included, where the reader's scale and its rounding toward zero
// leave values just short of the integers they came from.
TEST(IntegerOutput, GivesBackEverySampleOfTheInputExactly) {
  const struct {
    int32_t bits;
    int32_t channels;
    const char* format;
  } cases[] = {{16, 1, "16"}, {16, 2, "16"}, {24, 1, "24"}, {24, 2, "24"}};
  for (const auto& c : cases) {
    const int32_t top = (1 << (c.bits - 1)) - 1;
    TestWav wav = rampWav(4000, c.channels, c.bits);
    const int32_t extremes[] = {-top - 1, -top, -top + 1, -1, 0, 1, top - 2, top - 1, top};
    // A sweep over the whole range, then the extremes on every channel.
    for (size_t i = 0; i < wav.samples.size(); ++i) {
      wav.samples[i] = static_cast<int32_t>(-top - 1 + (2.0 * top + 1) * i / wav.samples.size());
    }
    std::copy(std::begin(extremes), std::end(extremes), wav.samples.begin());
    std::copy(std::begin(extremes), std::end(extremes), wav.samples.end() - 9);
    const std::string name = std::to_string(c.bits) + "-" + std::to_string(c.channels);
    const std::string input = wav.writeTo(scratchPath("exact-" + name + ".wav"));
    const std::string output = scratchPath("exact-" + name + "-out.wav");
    const ToolRun run = runTool({input, "-o", output, "--repeat", "off", "--format", c.format});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ReadBack<int> out = readInts(output);
    ASSERT_EQ(out.info.frames, 4000) << name;
    const int shift = 32 - c.bits;
    for (int32_t i = 0; i < 4000 * 2; ++i) {
      const int32_t expected = wav.samples[c.channels == 2 ? i : i / 2];
      ASSERT_EQ(out.samples[i] >> shift, expected) << name << ", sample " << i;
    }
  }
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
  EXPECT_EQ(header, "sample,seconds,file_pos_v,play_length_ms");
  const double lastFrame = kFrames - 1;
  for (int row = 0; row < 3; ++row) {
    int sample = 0;
    double seconds = 0, filePos = 0, playLength = 0;
    char comma = 0;
    ASSERT_TRUE(in >> sample >> comma >> seconds >> comma >> filePos >> comma >> playLength);
    EXPECT_EQ(sample, 1000 * row);
    EXPECT_NEAR(seconds, sample / double(kRate), 1e-9);
    // File Pos shows the position after the step past the sample just played.
    EXPECT_NEAR(filePos, (sample + 1) / lastFrame * 10.0, 1e-5) << "row " << row;
    EXPECT_NEAR(playLength, lastFrame / kRate * 1000.0, 1e-3) << "row " << row;
  }
}

// "-" is standard output for --csv as for -o, not a file of that name.
TEST_F(RenderOutput, TheCsvGoesToStandardOutputAsItWouldToAFile) {
  const std::string csv = scratchPath("to-file.csv");
  render({"--csv", csv, "--csv-every", "500"}, "csv-file.wav");
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(csv).parent_path());
  std::filesystem::remove("-");
  const ToolRun run =
      runTool({input, "-o", scratchPath("csv-stream.wav"), "--csv", "-", "--csv-every", "500"});
  const bool namedDash = std::filesystem::exists("-");
  std::filesystem::current_path(here);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(namedDash);
  std::ifstream in(csv);
  EXPECT_EQ(run.out, std::string(std::istreambuf_iterator<char>(in), {}));
}

// A panel each for input and output, and a lane above the output for the Gate, which the
// tool always feeds, and for each other input an option sets.
TEST_F(RenderOutput, ThePlotIsAPngWithAPanelForInputAndOutputAndALaneForEachInputFed) {
  const struct {
    std::vector<std::string> inputs;
    int lanes;
  } cases[] = {{{}, 1}, {{"--pitch", "0:5,0.1~6", "--rewind", "0.05+0.01:10"}, 3}};
  for (const auto& c : cases) {
    const std::string png = scratchPath("plot.png");
    std::vector<std::string> options = {"--plot", png,          "--use-file-loop",
                                        "on",     "--duration", "0.2"};
    options.insert(options.end(), c.inputs.begin(), c.inputs.end());
    render(options, "plotted.wav");
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), kPlotWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image),
              2 * kPanelHeight + c.lanes * kControlLaneHeight);
    cairo_surface_destroy(image);
  }
}

}  // namespace

namespace {

// The tool's standard input and output carry WAVE streams as files do.
TEST(Pipes, AStreamInAndOutGivesWhatFilesGive) {
  const std::string input = rampWav(3000).writeTo(scratchPath("piped.wav"));
  std::ifstream file(input, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const char* format : {"float", "16", "24"}) {
    const std::vector<std::string> options = {"--format", format, "--pitch", "0:5,0.02~6"};
    std::vector<std::string> toFile = {input, "-o", scratchPath("piped-file.wav")};
    toFile.insert(toFile.end(), options.begin(), options.end());
    ASSERT_EQ(runTool(toFile).exitCode, 0);
    std::vector<std::string> piped = {"-", "-o", "-"};
    piped.insert(piped.end(), options.begin(), options.end());
    const ToolRun run = runTool(piped, bytes);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream written(scratchPath("piped-file.wav"), std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(written)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(run.out.size(), expected.size()) << format;
    EXPECT_TRUE(run.out == expected) << format;
  }
}

TEST(Version, TellsTheToolsAndTheModulesVersion) {
  const ToolRun run = runTool({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string("quorrel-render 1.1.2\nmodule: NQ Quorrel V1.1.2 (") +
                         QUORREL_LIBRARY_PATH + ")\n");
}

// A script that asks after a library learns from the exit code whether it loads as a module;
// the text is the same either way.
TEST(Version, ALibraryNamedWithModuleThatDoesNotLoadIsAFailure) {
  const std::string text = scratchPath("version-not-a-library.so");
  std::ofstream(text) << "plain text";
  const struct {
    std::string module;
    int exitCode;
    std::string moduleLine;  // how it begins
  } cases[] = {
      {QUORREL_LIBRARY_PATH, 0, "module: NQ Quorrel V1.1.2 ("},
      {"/nowhere/quorrel.so", 1, "module: none (/nowhere/quorrel.so: "},
      {text, 1, "module: none (" + text + ": "},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool({"--version", "--module", c.module});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.module;
    EXPECT_EQ(run.out.rfind("quorrel-render 1.1.2\n" + c.moduleLine, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "") << c.module;
  }
}

}  // namespace
