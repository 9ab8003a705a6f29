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

// A render of any length holds one block: without the history kept, each block goes to
// the sink and nothing else stays.
TEST(RenderingIntoASink, HandsOnEveryBlockAndKeepsNoHistory) {
  std::string error;
  auto probe = HostInstance::create(probeLibrary(), probeSettings(16), error);
  ASSERT_NE(probe, nullptr) << error;
  InputTimeline rise;
  ASSERT_TRUE(rise.append({Kind::Ramp, 40.0 / 44100, 0.0, 0.0}));  // In A falls from 10 V
  probe->setInputTimeline(kInA, rise);
  std::vector<float> copied;
  std::vector<int64_t> clocks;
  probe->render(40, {}, [&](const HostInstance& host, int32_t length) {
    const float* block = host.blockOutput(kCopyA);
    copied.insert(copied.end(), block, block + length);
    clocks.push_back(host.sampleClock());
    return true;
  });
  EXPECT_EQ(clocks, (std::vector<int64_t>{16, 32, 40}));
  ASSERT_EQ(copied.size(), 40u);
  for (size_t i = 0; i < copied.size(); ++i) {
    EXPECT_FLOAT_EQ(copied[i], static_cast<float>((10.0 - 10.0 * i / 40) / 10.0)) << i;
  }
  EXPECT_TRUE(probe->output(kCopyA).empty());
  EXPECT_TRUE(probe->trace().empty());
  EXPECT_TRUE(probe->processCalls().empty());
  EXPECT_TRUE(probe->sentEvents().empty());
  EXPECT_EQ(probe->blockOutput(kInA), nullptr);
}

TEST(RenderingIntoASink, StopsWhenTheSinkSaysSo) {
  auto probe = makeProbe(probeSettings(16));
  ASSERT_NE(probe, nullptr);
  int blocks = 0;
  probe->render(100, {}, [&](const HostInstance&, int32_t) { return ++blocks < 2; });
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(probe->sampleClock(), 32);
}

}  // namespace
