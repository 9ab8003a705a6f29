// Play at the end of a data chunk that runs past 2 GiB, as a rewind in reverse or File Pos
// near 1.0 takes it there: the window's refills read the frames before 2^31 - 1 and no byte
// after them.
#include <cstdio>

#include "module_fixture.h"
#include "sparse_file.h"
#include "wave_format.h"

namespace {

class LargeFilePlay : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    path_ = testPath("large_file_play.wav");
    ASSERT_TRUE(writeLargeWav(path_, 3 * (int64_t{1} << 30), kRampFrames, large_));
    open();
    host.resolvedPath = path_;
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
  }
  void TearDown() override {
    ModuleFixture::TearDown();
    std::remove(path_.c_str());
  }

  float rampValue(int32_t frame, int32_t channel) const {
    return static_cast<float>(rampSample(frame - large_.firstRamp, channel, 16)) * SCALE_16;
  }

  static constexpr int32_t kRampFrames = 4096;
  std::string path_;
  LargeWav large_{};
};

// From the range's end backwards over three refills: once the position (lastFrame as a
// float, which lies above the last frame at this size) comes below the frame count, every
// sample is the next frame down, from the last one on.
TEST_F(LargeFilePlay, AReverseRewindSoundsTheLastFramesBeforeTwoGibibytesDownwards) {
  ASSERT_EQ(module->window.frameCount, large_.frames);
  constexpr int32_t kSamples = 3000;
  setList(PIN_DIRECTION, 1);
  stream(false);
  connect(kSamples);
  inputs[REWIND][0] = 1.0f;
  runAll();
  int32_t first = 0;
  while (first < kSamples && outputs[LEFT][first] == 0.0f) ++first;
  ASSERT_LT(first, 64) << "the frames come within a float's step of the last frame";
  for (int32_t k = first; k < kSamples; ++k) {
    const int32_t frame = large_.frames - 1 - (k - first);
    ASSERT_NEAR(outputs[LEFT][k], rampValue(frame, 0), kSampleTolerance) << "sample " << k;
    ASSERT_NEAR(outputs[RIGHT][k], rampValue(frame, 1), kSampleTolerance) << "sample " << k;
  }
  EXPECT_EQ(module->window.frameCount, large_.frames) << "no refill came back empty";
}

}  // namespace
