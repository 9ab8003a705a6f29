// Every result the reader can give has a sentence of its own, so a new code cannot reach
// the user as a number.
#include "wave_result_text.h"

#include <gtest/gtest.h>

#include <set>

#include "wave_file.h"

namespace {

TEST(WaveResultText, EveryCodeHasASentenceOfItsOwn) {
  std::set<std::string> seen;
  for (int32_t code = WAVE_OK; code <= WAVE_ERR_READ; ++code) {
    const std::string text = waveResultText(code);
    EXPECT_EQ(text.find("unknown code"), std::string::npos) << code;
    EXPECT_TRUE(seen.insert(text).second) << code << " repeats: " << text;
  }
  EXPECT_EQ(waveResultText(WAVE_ERR_FORMAT),
            "is in a format the module does not play (it plays 16-bit and 24-bit PCM, mono or "
            "stereo)");
}

// The walk's working value (6) is none of them: open never returns it.
TEST(WaveResultText, AValueThatIsNoCodeIsNamedWithItsNumber) {
  for (const int32_t code : {-1, WAVE_ERR_READ + 1, 1000}) {
    EXPECT_EQ(waveResultText(code),
              "was refused by the WAVE reader with the unknown code " + std::to_string(code));
  }
}

}  // namespace
