/*
 * Draws bars into string streams and checks the exact text, so the tests need no terminal.
 */
#include "progress_bar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace {

using std::chrono::hours;
using std::chrono::seconds;

TEST(ProgressBar, DrawsEachWholePercentOnceInPlaceAndEndsItsLine) {
  std::ostringstream out;
  {
    // The inner scope destroys the bar before the text is read, so anything its destructor writes
    // counts too.
    ProgressBar bar(out, 200, true, seconds(0));
    bar.update(1);    // still 0 %
    bar.update(2);    // 1 %
    bar.update(3);    // 1 % again: not redrawn
    bar.update(200);  // 100 %
  }
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, 12), "\rrendering [");
  EXPECT_NE(text.find("] 0%"), std::string::npos);
  // First and last match coincide only if 3 of 200, or 1.5 %, drew nothing new.
  EXPECT_EQ(text.find("] 1%"), text.rfind("] 1%"));
  EXPECT_NE(text.find("[" + std::string(40, '#') + "] 100%\n"), std::string::npos);
}

TEST(ProgressBar, StaysSilentWhenDisabledOrBeforeItsDelay) {
  std::ostringstream disabled, early;
  {
    ProgressBar off(disabled, 100, false, seconds(0));
    off.update(50);
    ProgressBar waiting(early, 100, true, hours(1));
    waiting.update(50);
  }
  EXPECT_EQ(disabled.str(), "");
  EXPECT_EQ(early.str(), "");
}

}  // namespace
