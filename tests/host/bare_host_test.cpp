// The bare host over the probe module: pins found by name, direction and datatype, variables
// written only where the module has one, and every call of the module reaching the answers
// with the record the host made.
#include "bare_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "probe_host.h"

namespace {

// Answers the pin count and gives 0 to every other opcode, keeping the record pointer of each call
// in the order the calls arrive. A test can then see both that the module reached the host and
// which record it passed.
class CountingAnswers : public HostAnswers {
 public:
  intptr_t answer(const HostRecord* record, int32_t opcode, int32_t, int32_t, intptr_t,
                  float) override {
    records.push_back(record);
    return opcode == HOST_GET_PIN_COUNT ? kProbePinCount : 0;
  }
  std::vector<const HostRecord*> records;
};

// `expected` is the pin's index, or -1 where no pin matches name, direction and datatype together.
struct FindCase {
  const char* name;
  int32_t direction;
  int32_t datatype;
  int32_t expected;
};

TEST(BareHost, FindsAPinByItsNameDirectionAndDatatype) {
  CountingAnswers answers;
  BareHost host(answers);
  ASSERT_EQ(host.make(probeLibrary()->makeModule(), 0), BareHost::Made::kInstance);
  host.learnPins(64);
  ASSERT_EQ(host.pins().size(), static_cast<size_t>(kProbePinCount));
  // The misses each differ from a real pin in one respect: Gain is a float input, so asking for
  // audio or for an output gives -1, and Gai shows that the start of a name is not enough.
  const FindCase cases[] = {
      {"Gain", PIN_INPUT, DT_FLOAT, kGain},
      {"Gain", PIN_INPUT, BareHost::kAnyDatatype, kGain},
      {"Gain", PIN_INPUT, DT_AUDIO, -1},
      {"Gain", PIN_OUTPUT, DT_FLOAT, -1},
      {"Gain Out", PIN_OUTPUT, DT_AUDIO, kGainOut},
      {"Spare", PIN_OUTPUT, DT_AUDIO, kSpare},
      {"Gai", PIN_INPUT, DT_FLOAT, -1},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(host.findPin(c.name, c.direction, c.datatype), c.expected)
        << c.name << ", direction " << c.direction << ", datatype " << c.datatype;
  }
}

TEST(BareHost, WritesAVariableOnlyWhereTheModuleHasOne) {
  CountingAnswers answers;
  BareHost host(answers);
  ASSERT_EQ(host.make(probeLibrary()->makeModule(), 0), BareHost::Made::kInstance);
  host.learnPins(64);
  EXPECT_TRUE(host.setVariable(kGain, 0.5f));
  float written = 0.0f;
  // Read straight after the call, with no dispatch between, so the write must already have reached
  // the module's own memory.
  std::memcpy(&written, host.pins()[kGain].variableAddress, sizeof written);
  EXPECT_EQ(written, 0.5f);
  EXPECT_FALSE(host.setVariable(kSpare, 0.5f)) << "a pin that keeps its value itself";
  // Indices just outside either end, -1 and one past the last pin, are refused rather than used to
  // index the pins.
  EXPECT_FALSE(host.setVariable(-1, 0.5f));
  EXPECT_FALSE(host.setVariable(kProbePinCount, 0.5f));
}

TEST(BareHost, HandsEveryCallToTheAnswersWithItsRecordAndClosesOnce) {
  CountingAnswers answers;
  BareHost host(answers);
  ASSERT_EQ(host.make(probeLibrary()->makeModule(), 0), BareHost::Made::kInstance);
  EXPECT_EQ(host.record()->hostHandle,
            reinterpret_cast<intptr_t>(static_cast<HostAnswers*>(&answers)));
  host.learnPins(64);
  host.dispatch(MOD_OPEN);
  ASSERT_FALSE(answers.records.empty()) << "the probe asks for its pin count as it opens";
  // Compared before close, since record() is null afterwards.
  for (const HostRecord* record : answers.records) EXPECT_EQ(record, host.record());
  EXPECT_EQ(host.close(), 1);
  EXPECT_EQ(host.record(), nullptr);
  EXPECT_EQ(host.close(), 0) << "nothing left to close";
}

}  // namespace
