// Values the module ignores or takes as others are told, with what it does with them; values
// it takes as they are pass in silence.
#include "ignored_values.h"

#include <gtest/gtest.h>

namespace {

// Runs one option through the parser and the check. The parser's second argument is true for
// --pitch alone, the one option whose texts here also give values in semitones, such as 61st.
// Repeat is on unless a case turns it off.
std::vector<std::string> warningsFor(const std::string& option, const std::string& text,
                                     bool repeat = true) {
  return ignoredValueWarnings({{option, text, parseTimeline(text, option == "--pitch")}}, repeat);
}

TEST(IgnoredValues, EachValueOutsideItsPinsRangeIsToldWithWhatTheModuleDoes) {
  const char kPitchKept[] =
      "the module ignores it and keeps the play rate it had (before any other Pitch: one file "
      "frame per output sample, whatever the file's rate)";
  // The repeat flag is part of a case because the same value can end differently: --start-adj 11
  // plays nothing without Repeat, but with it play runs on to End Adj first. In a timeline the
  // warning names the value that is out of range, -10.1 in 0:5,2~-10.1, and not the first one. The
  // voltage told for 61st fits 12 semitones to the volt counted from 5 V: 61 / 12 + 5 = 10.08.
  const struct {
    const char* option;
    const char* text;
    bool repeat;
    std::string warning;
  } cases[] = {
      {"--pitch", "10", true,
       std::string("--pitch 10: 10 V lies outside -10 V to under 10 V; ") + kPitchKept},
      {"--pitch", "61st", true,
       std::string("--pitch 61st: 10.08 V lies outside -10 V to under 10 V; ") + kPitchKept},
      {"--pitch", "0:5,2~-10.1", true,
       std::string("--pitch 0:5,2~-10.1: -10.1 V lies outside -10 V to under 10 V; ") + kPitchKept},
      {"--start-adj", "11", false,
       "--start-adj 11: 11 V lies outside 0 to 10 V; it puts the start past the file's last frame, "
       "so nothing plays"},
      {"--start-adj", "11", true,
       "--start-adj 11: 11 V lies outside 0 to 10 V; it puts the start past the file's last frame: "
       "play runs on to End Adj, then wraps to there and stays silent"},
      {"--start-adj", "-1", true,
       "--start-adj -1: -1 V lies outside 0 to 10 V; the module takes it as 0 V"},
      {"--end-adj", "12", true,
       "--end-adj 12: 12 V lies outside 0 to 10 V; the module takes it as 10 V"},
      {"--end-adj", "-1", false,
       "--end-adj -1: -1 V lies outside 0 to 10 V; it puts the end before the file's first frame, "
       "so "
       "nothing plays"},
      {"--end-adj", "-1", true,
       "--end-adj -1: -1 V lies outside 0 to 10 V; it puts the end before the file's first frame: "
       "the output holds the frame at Start Adj"},
      {"--file-pos", "0:5,1:-2", false,
       "--file-pos 0:5,1:-2: -2 V lies outside 0 to 10 V; it moves the position before the file's "
       "first frame, where nothing plays"},
      {"--file-pos", "10.5", true,
       "--file-pos 10.5: 10.5 V lies outside 0 to 10 V; it moves the position past the file's last "
       "frame, from where play wraps to the start of the range"},
      {"--gate", "0", true,
       "--gate 0: the gate stays at 0 V for the whole render, so nothing plays"},
      {"--gate", "0:0,2~0,3+0.1:0", false,
       "--gate 0:0,2~0,3+0.1:0: the gate stays at 0 V for the whole render, so nothing plays"},
  };
  // Comparing with a list of one also fails a case that gives a second warning.
  for (const auto& c : cases) {
    EXPECT_EQ(warningsFor(c.option, c.text, c.repeat), std::vector<std::string>{c.warning})
        << c.option << " " << c.text;
  }
}

TEST(IgnoredValues, ValuesTheModuleTakesAsTheyArePassInSilence) {
  // These sit on or just inside the limits: -10 V is still a valid pitch while 10 V is not, so
  // 9.99 stands for the upper end, whereas --end-adj takes 10 itself. A gate is told only if it
  // stays at 0 V throughout, so -5 passes, and so does 0:0,1:10, which leaves 0 later.
  const struct {
    const char* option;
    const char* text;
  } cases[] = {
      {"--pitch", "9.99"},
      {"--pitch", "-10"},
      {"--pitch", "0:0st,4~-60st"},
      {"--start-adj", "0:0,1~10"},
      {"--end-adj", "10"},
      {"--file-pos", "0"},
      {"--gate", "-5"},
      {"--gate", "0:0,1:10"},
      {"--rewind", "0:0,1+0.01:-10"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(warningsFor(c.option, c.text).empty()) << c.option << " " << c.text;
  }
}

// Use File Loop does nothing without Repeat, repeats the whole file when there is no loop,
// and never does what a loop's type or play count asks.
TEST(IgnoredValues, ListSettingsThatDoNothingForTheFileAreTold) {
  PlayableFile looped;
  looped.hasLoop = true;
  // A copy of the looped file, so it differs from it only in the warning added below.
  PlayableFile pingPong = looped;
  pingPong.loopWarnings = {"the file's loop is ping-pong; the module plays every loop forward"};
  const PlayableFile plain;
  // Repeat is left out here, and the cases below expect that to count as on. Use File Loop left
  // out counts as off: the empty map gives no warning even for the ping-pong file.
  const std::map<std::string, int32_t> loopOn = {{"Use File Loop", 1}};
  const std::map<std::string, int32_t> loopOnRepeatOff = {{"Use File Loop", 1}, {"Repeat", 0}};
  const std::map<std::string, int32_t> loopOff = {{"Use File Loop", 0}, {"Repeat", 1}};
  // A file's own loop warnings are passed on word for word, but only when Use File Loop is on,
  // since otherwise its loop is not used. With Repeat off the one warning is about Repeat.
  const struct {
    std::map<std::string, int32_t> lists;
    PlayableFile file;
    std::vector<std::string> warnings;
  } cases[] = {
      {loopOn, looped, {}},
      {loopOff, plain, {}},
      {{}, pingPong, {}},
      {loopOnRepeatOff,
       looped,
       {"--use-file-loop on does nothing with --repeat off: the file's loop is used only to "
        "repeat"}},
      {loopOn,
       plain,
       {"--use-file-loop on: the file stores no loop, so Repeat goes over the whole file"}},
      {loopOn, pingPong, pingPong.loopWarnings},
  };
  for (const auto& c : cases) EXPECT_EQ(ignoredSettingWarnings(c.lists, c.file), c.warnings);
}

}  // namespace
