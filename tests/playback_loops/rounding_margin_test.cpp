// The steady loop plays clear runs of samples without their tests, trusting a division to say
// how many steps stay short of the next edge: the window's first frame, the range's start,
// the repeat start, or a point where the seam gain changes its formula. Under the loops'
// rounding toward zero a backward step lands lower than exact, and a float position lower
// than its double: each row puts a position within one rounding step of such an edge, where
// only the margin the loop keeps from it stops the run on the right side. Played in one
// call and one sample per call, every output must come out with the same bits.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fp_control.h"
#include "module_fixture.h"
#include "test_wav.h"

namespace {

constexpr int32_t kFrames = 3001;
constexpr float kPitchBottom = -1.0f;  // the table's first entry: a step of 2^-15 frames

// The float `steps` float steps from `position`, up (positive) or down.
float floatSteps(float position, int steps) {
  for (; steps > 0; --steps) position = std::nextafter(position, HUGE_VALF);
  for (; steps < 0; ++steps) position = std::nextafter(position, -HUGE_VALF);
  return position;
}

// The input that the loops turn into `position` through lastFrame (truncating the product).
float inputFor(float position, float lastFrame) {
  const platform::TruncatingScope truncating;
  float input = position / lastFrame;
  while (input * lastFrame > position) input = std::nextafter(input, 0.0f);
  while (input * lastFrame < position) input = std::nextafter(input, HUGE_VALF);
  return input;
}

// A file whose frames rise to a peak at `peak` and fall after it: the slopes on either side
// of it differ in sign, so an interpolation from the wrong side shows in the last bit.
TestWav peakWav(int32_t peak) {
  TestWav wav = rampWav(kFrames);
  for (int32_t k = 0; k < kFrames; ++k) {
    const int32_t value = 10 * (k <= peak ? k : 2 * peak - k);
    wav.samples[static_cast<size_t>(2 * k)] = value;
    wav.samples[static_cast<size_t>(2 * k + 1)] = -value / 2;
  }
  return wav;
}

TestWav loopedWav(int32_t loopStart, int32_t loopEnd) {
  return loopedRamp(kFrames, loopStart, loopEnd);
}

struct Case {
  const char* name;
  TestWav wav;
  float hostRate;  // with a file at 44100 Hz, sets the step through the rate ratio
  bool reverse;
  bool repeat;
  bool fileLoop;
  float startPos;  // the range, in frames; play starts at its start, or its end in reverse
  float endPos;
  float pitch;
  float jumpTo;  // when not negative, File Pos moves the position here on sample 1
  int32_t length;
};

class RoundingMargin : public ModuleFixture {
 protected:
  // Every output of the block.
  std::vector<std::vector<float>> play(const Case& c, bool oneCall) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open(c.hostRate);
    load(c.wav, std::string(c.name) + (oneCall ? "1" : "n"));
    setList(PIN_DIRECTION, c.reverse ? 1 : 0);
    setList(PIN_REPEAT, c.repeat ? 1 : 0);
    setList(PIN_USE_FILE_LOOP, c.fileLoop ? 1 : 0);
    pinStatus(PIN_GATE, STREAM_RUN);
    connect(c.length);
    const auto lastFrame = static_cast<float>(c.wav.samples.size() / 2 - 1);  // stereo
    const auto inputFor = [lastFrame](float position) { return ::inputFor(position, lastFrame); };
    set(START_ADJ, inputFor(c.startPos));
    set(END_ADJ, inputFor(c.endPos));
    set(PITCH, c.pitch);
    set(REWIND, 1.0f);  // a rewind on sample 0, to the range's start or, in reverse, its end
    if (c.jumpTo >= 0.0f) setFrom(FILE_POS, 1, inputFor(c.jumpTo));
    if (oneCall) {
      runAll();
    } else {
      for (int32_t i = 0; i < c.length; ++i) run(i, 1);
    }
    return {outputs, outputs + kOutputs};
  }
};

TEST_F(RoundingMargin, ClearRunsStopShortOfEdgesOneRoundingStepAway) {
  // Steps of about 22953.006 and 22669.018 units of the position's last bit, and 2^-15 or
  // 2^-16 frames: a backward step rounds down by nearly a unit each time, so after some 23000
  // samples it has gone one float step further than the division foresaw.
  const float kStepNearUnit3000 = 0x1.ebdb6ep+41f;  // host rates for those steps
  const float kStepNearUnit1978 = 0x1.f204d8p+42f;
  const Case cases[] = {
      {"backward onto the start of the range", rampWav(kFrames), kStepNearUnit3000, true, false,
       false, floatSteps(3000.0f, -1), 3000.0f, 0.5f, -1.0f, 24000},
      // 768000 frames in, where each rounding is 256 times larger, at a step of about
      // 14569.47 units: a margin too thin for such positions fails here, not at frame 3000.
      {"backward onto the start of the range 768000 frames in", rampWav(768001), 0x1.8370bp+34f,
       true, false, false, floatSteps(768000.0f, -1), 768000.0f, 0.5f, -1.0f, 40000},
      {"repeat backward onto the repeat start", rampWav(kFrames), kStepNearUnit3000, true, true,
       false, floatSteps(3000.0f, -1), 3000.0f, 0.5f, -1.0f, 24000},
      // The window holds frames 1978 to 3000 after the first fetch at 3000.
      {"backward past the window's first frame", peakWav(1978), kStepNearUnit1978, true, false,
       false, 0.0f, 3000.0f, 0.5f, floatSteps(1978.0f, 1), 24000},
      // Just past a point, the float position still reads the point itself.
      {"forward past frame 1000 with the repeat end 500 frames on", loopedWav(100, 1500), 44100.0f,
       false, true, true, floatSteps(1000.0f, -2), 3000.0f, kPitchBottom, -1.0f, 64},
      {"forward into the dip 1000 frames before the repeat end", loopedWav(100, 3000), 44100.0f,
       false, true, true, floatSteps(2000.0f, -2), 3000.0f, kPitchBottom, -1.0f, 64},
      {"forward from below the range into the dip before the repeat start", loopedWav(2500, 2900),
       44100.0f, false, true, true, floatSteps(1500.0f, -2), 3000.0f, kPitchBottom, -1.0f, 64},
      // Down onto a point: the last samples of a clear run read as the point. In a short run,
      // whose margin short of the point is less than a float step there.
      {"backward down onto frame 1000 with the repeat end 500 frames above", loopedWav(100, 1500),
       88200.0f, true, true, true, 0.0f, floatSteps(1000.0f, 2), kPitchBottom, -1.0f, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<float>> whole = play(c, true);
    const std::vector<std::vector<float>> single = play(c, false);
    for (int32_t k = 0; k < kOutputs; ++k) {
      size_t i = 0;
      while (i < whole[k].size() && std::memcmp(&whole[k][i], &single[k][i], sizeof(float)) == 0) {
        ++i;
      }
      EXPECT_EQ(i, whole[k].size())
          << "output " << k << " first differs at sample " << i << ": " << whole[k][i] << " where "
          << single[k][i] << " sample by sample";
    }
  }
}

}  // namespace
