#include <cstring>
#include <filesystem>

#include "module_fixture.h"
#include "open_files.h"
#include "wave_file.h"

namespace {

class FileLoad : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    open(48000.0f, 1024);
  }
};

TEST_F(FileLoad, AGoodFileSetsCountRangeAndRates) {
  load(writeWav(rampWav(2000, 2, 16, 44100), "a"));
  ASSERT_NE(module->window.waveFile, nullptr);
  EXPECT_EQ(module->window.frameCount, 2000);
  EXPECT_EQ(module->settings.lastFrame, 1999.0f);
  // The inverse of the last frame's index, which is 2000 - 1 = 1999 and not the frame count.
  EXPECT_EQ(module->window.posScale, static_cast<float>(1.0 / 1999));
  EXPECT_EQ(module->fileRate, 44100);
  EXPECT_EQ(module->settings.rateRatio, 0.91875f);
  EXPECT_EQ(module->state.lengthScale, 0.0f) << "the first load scales the default 0";
  EXPECT_EQ(module->settings.loopStart, 0.0f);
  EXPECT_EQ(module->settings.loopEnd, 1999.0f) << "no loop: the end of the file";
  EXPECT_EQ(module->state.prevPitch, 0.0f);
  EXPECT_STREQ(module->resolvedPath, host.resolvedPath.c_str());
}

TEST_F(FileLoad, AFileAtHalfTheRateHalvesTheRatioAndDoublesTheLengthScale) {
  load(writeWav(rampWav(100, 2, 16, 44100), "first"));
  // Set by hand, because scaling the default 0 gives 0 whatever the factor. The load multiplies it
  // by old rate over new: 0.25 * 44100 / 22050 = 0.5.
  module->state.lengthScale = 0.25f;
  load(writeWav(rampWav(100, 1, 16, 22050), "second"));
  EXPECT_EQ(module->settings.rateRatio, 0.459375f);
  EXPECT_EQ(module->state.lengthScale, 0.5f);
}

TEST_F(FileLoad, LoadingResetsPositionWindowAndPlayState) {
  load(writeWav(rampWav(3000), "a"));
  // These values differ from what a load leaves, so the checks below prove that the second load
  // reset them.
  module->state.playPos = 1234.5;
  module->window.windowFirst = 1000;
  module->window.windowEnd = 2023;
  module->state.playing = true;
  module->state.prevPitch = 0.7f;
  load(writeWav(rampWav(3000), "b"));
  EXPECT_EQ(module->state.playPos, 0.0);
  EXPECT_EQ(module->window.windowFirst, 0);
  EXPECT_EQ(module->window.windowEnd, 0);
  EXPECT_FALSE(module->state.playing);
  EXPECT_EQ(module->state.prevPitch, 0.0f);
}

TEST_F(FileLoad, TakesTheFirstLoopOfTheSamplerChunk) {
  struct Case {
    int32_t start;
    int32_t end;
    float loopStart;
    float loopEnd;
  };
  // An end of 0 or less counts as no end and becomes 6000 - 1 = 5999. A negative start is kept as
  // it is.
  const Case cases[] = {{1000, 5000, 1000.0f, 5000.0f},
                        {300, 0, 300.0f, 5999.0f},  // no end: the last frame
                        {-7, -1, -7.0f, 5999.0f}};
  for (const Case& c : cases) {
    TestWav wav = rampWav(6000);
    wav.hasLoop = true;
    wav.loopStart = c.start;
    wav.loopEnd = c.end;
    load(writeWav(wav, std::to_string(c.start)));
    EXPECT_EQ(module->settings.loopStart, c.loopStart) << c.start;
    EXPECT_EQ(module->settings.loopEnd, c.loopEnd) << c.start;
  }
}

TEST_F(FileLoad, AFailedLoadAfterAGoodOneSilencesButKeepsRatesAndLoop) {
  TestWav wav = rampWav(6000, 2, 16, 44100);
  wav.hasLoop = true;
  wav.loopStart = 1000;
  wav.loopEnd = 5000;
  load(writeWav(wav, "good"));
  load(testFolder() + "/no such file.wav");
  EXPECT_NE(module->window.waveFile, nullptr) << "the failed reader stays until the next load";
  // What describes the frames drops to 0, while the loop and rates of the earlier file stay. The
  // frame count therefore tells whether there is anything to play; the reader pointer and the
  // rates do not.
  EXPECT_EQ(module->window.frameCount, 0);
  EXPECT_EQ(module->settings.lastFrame, 0.0f);
  EXPECT_EQ(module->window.posScale, 0.0f);
  EXPECT_EQ(module->settings.loopStart, 1000.0f);
  EXPECT_EQ(module->settings.loopEnd, 5000.0f);
  EXPECT_EQ(module->fileRate, 44100);
  EXPECT_EQ(module->settings.rateRatio, 0.91875f);
}

TEST_F(FileLoad, FilesOfOneOrNoFramesLeaveTheRangeAtZero) {
  for (int32_t frames : {0, 1}) {
    load(writeWav(rampWav(frames), std::to_string(frames)));
    EXPECT_EQ(module->window.frameCount, frames);
    EXPECT_EQ(module->settings.lastFrame, 0.0f);
    // With a single frame the last index is 0 and has no inverse, so the scale stays 0.
    EXPECT_EQ(module->window.posScale, 0.0f);
  }
}

TEST_F(FileLoad, AResolvedPathWithoutTerminatorEndsInsideTheField) {
  host.resolvedPath.assign(400, 'x');
  // The 400 characters overfill the field and bring no terminator, so the length below is right
  // only if the module ends the text in the field's last place.
  host.terminatePath = false;
  pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
  EXPECT_EQ(std::strlen(module->resolvedPath), static_cast<size_t>(kResolvedPathSize - 1));
  EXPECT_EQ(module->window.frameCount, 0);
}

// A path of `length` characters to a file of its own, in a folder with a name long enough.
std::string pathOfLength(size_t length) {
  const std::string folder = testFolder() + "/long_paths";
  const size_t fileName = 100;
  // The folder name takes whatever length is left after the base folder, two slashes and 100
  // characters of file name. The base folder must leave room for that, because the unsigned
  // subtraction would wrap round.
  const std::string inner = folder + "/" + std::string(length - folder.size() - fileName - 2, 'd');
  std::filesystem::create_directories(inner);
  std::string path = inner + "/" + std::string(fileName - 4, 'f') + ".wav";
  // Five from the end is the last character before ".wav". Lengths 299, 300 and 301 put 9, 0 and 1
  // there.
  path[path.size() - 5] = static_cast<char>('0' + length % 10);  // one file per length
  return path;
}

// The field holds 299 characters and the terminator: a longer path reaches the module cut
// short, names no file, and nothing past the field is read.
TEST_F(FileLoad, APathOf299CharactersLoadsAndLongerOnesAreCutShort) {
  for (const size_t length : {299u, 300u, 301u}) {
    SCOPED_TRACE(length);
    const std::string path = pathOfLength(length);
    ASSERT_EQ(path.size(), length);
    rampWav(500).writeTo(path);
    // Where the system takes paths this long at all.
    const bool opens = WaveFile().open(path.c_str()) == WAVE_OK;
    load(path);
    // All three lengths read back as 299. The two longer paths have lost the end of ".wav", so
    // they name no file and the frame count is 0.
    EXPECT_EQ(std::strlen(module->resolvedPath), std::min<size_t>(length, kResolvedPathSize - 1));
    EXPECT_EQ(module->window.frameCount, length < kResolvedPathSize && opens ? 500 : 0);
  }
}

}  // namespace

// A host may deliver the next file change from inside its answer to the path request. The
// load that asked finishes last and its file stays; the nested one's file is closed with it,
// not left open behind the instance.
TEST_F(FileLoad, AFileChangeFromInsideThePathRequestLeavesOneFileOpen) {
  const std::string outer = writeWav(rampWav(300), "outer");
  const std::string inner = writeWav(rampWav(200), "inner");
  int nested = 0;
  host.during[HOST_RESOLVE_FILENAME] = [&] {
    // The nested load's own path request lands in this handler again, so the count ends the
    // recursion. The first two requests each start another load and the third returns, which makes
    // 3.
    if (nested++ >= 2) return;
    host.resolvedPath = inner;
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
    // Put back after the nested load, so that the request still being answered gets the outer
    // file.
    host.resolvedPath = outer;
  };
  load(outer);
  // The handler refers to this test's local variables, so it is removed before they go out of
  // scope.
  host.during.clear();
  EXPECT_EQ(nested, 3);
  EXPECT_STREQ(module->resolvedPath, outer.c_str());
  EXPECT_EQ(module->window.frameCount, 300);
  EXPECT_TRUE(heldOpenHere(outer));
  EXPECT_FALSE(heldOpenHere(inner));
  close(module);
  EXPECT_FALSE(heldOpenHere(outer));
}

// The window empties after the path request, not before it: a load nested in the request
// that opens its file leaves no frame count, position scale or window behind a load that
// then fails, whose File Pos would otherwise show a place in a file no longer there.
TEST_F(FileLoad, AFailedLoadAroundANestedGoodOneKeepsNothingOfTheNestedFile) {
  const std::string inner = writeWav(rampWav(200), "inner");
  const std::string missing = testFolder() + "/no such file.wav";
  bool nested = false;
  host.during[HOST_RESOLVE_FILENAME] = [&] {
    if (nested) return;
    nested = true;
    host.resolvedPath = inner;
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
    host.resolvedPath = missing;
  };
  load(missing);
  host.during.clear();
  ASSERT_TRUE(nested);
  EXPECT_EQ(module->window.frameCount, 0);
  EXPECT_EQ(module->window.posScale, 0.0f);
  EXPECT_EQ(module->settings.lastFrame, 0.0f);
  EXPECT_EQ(module->window.windowFirst, 0);
  EXPECT_EQ(module->window.windowEnd, 0);
  EXPECT_FALSE(heldOpenHere(inner));
}
