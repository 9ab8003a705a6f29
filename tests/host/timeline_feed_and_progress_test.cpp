// What the host offers a tool beyond raw buffers: an input fed from a timeline, and
// progress told while a long render runs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "probe_host.h"

namespace {

using Kind = TimelinePoint::Kind;

// At 10 samples a second a point's time reads directly as a sample index.
HostSettings tenSamplesASecond(int32_t blockSize) {
  HostSettings settings = probeSettings(blockSize);
  settings.sampleRate = 10.0f;
  return settings;
}

TEST(FeedingATimeline, SamplesItAtTheHostsRateRestingAtEachPinsOwnDefault) {
  auto probe = makeProbe(tenSamplesASecond(4));
  ASSERT_NE(probe, nullptr);
  InputTimeline fall;  // In A rests at 10 V
  ASSERT_TRUE(fall.append({Kind::Ramp, 0.4, 0.0, 2.0}));
  InputTimeline drop;  // In B rests at 5 V
  ASSERT_TRUE(drop.append({Kind::Step, 0.2, 0.0, 0.0}));
  EXPECT_TRUE(probe->setInputTimeline(kInA, fall));
  EXPECT_TRUE(probe->setInputTimeline(kInB, drop));
  probe->render(6);
  EXPECT_EQ(probe->output(kCopyA), (std::vector<float>{1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.2f}));
  EXPECT_EQ(probe->output(kCopyB), (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(FeedingATimeline, RefusesPinsThatAreNotAudioInputs) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  InputTimeline level;
  ASSERT_TRUE(level.append({Kind::Step, 0.0, 0.0, 1.0}));
  for (int32_t pin : {static_cast<int32_t>(kChoice), static_cast<int32_t>(kCopyA),
                      static_cast<int32_t>(kProbePinCount), -1}) {
    EXPECT_FALSE(probe->setInputTimeline(pin, level)) << "pin " << pin;
  }
}

using Reports = std::vector<std::pair<int64_t, int64_t>>;

TEST(ReportingProgress, TellsTheSamplesDoneAfterEveryBlockHoweverEventsSplitIt) {
  auto probe = makeProbe(probeSettings(16));
  ASSERT_NE(probe, nullptr);
  probe->setListValue(kChoice, 2, 5);
  Reports reports;
  probe->render(40, [&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
  EXPECT_EQ(reports, (Reports{{16, 40}, {32, 40}, {40, 40}}));
  EXPECT_EQ(probe->output(kCopyA).size(), 40u);
}

TEST(ReportingProgress, TellsNothingOnceTheInstanceIsClosed) {
  auto probe = makeProbe(probeSettings(16));
  ASSERT_NE(probe, nullptr);
  probe->close();
  Reports reports;
  probe->render(40, [&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
  EXPECT_TRUE(reports.empty());
}

}  // namespace
