/*
 * Drives a module through its host record the way a host does: the tests send opcodes through the
 * dispatcher entry, then read the record, the module's own accessors or the calls that reached the
 * host. The fixture gives its module a RecordingHost as callback, so traffic can be checked in
 * both directions. Tests that need a second instance or another callback make their own beside it.
 * A module made on the heap is freed by MOD_CLOSE and not by delete, so a test that closes the
 * fixture's module must null the pointer before TearDown runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "recording_host.h"
#include "test_module.h"

namespace {

void QUORREL_CDECL otherProcess(void*, int32_t, int32_t) {}

class RecordAndDispatch : public ::testing::Test {
 protected:
  RecordingHost host;
  // The order of these members matters: the module's initialiser needs a live host, and the record
  // is taken from the module.
  TestModule* module = new TestModule(&RecordingHost::callback, host.handle());
  HostRecord* record = module->rec();
  void TearDown() override {
    // The record lies inside the module, so after a test has closed it this pointer leads into
    // freed memory. The null check prevents a second close.
    if (module != nullptr) dispatchThrough(record, MOD_CLOSE);
  }
};

TEST_F(RecordAndDispatch, AFreshRecordHoldsMagicHandleSelfAndEntries) {
  EXPECT_EQ(record->magic, 0x851773F1u);
  EXPECT_EQ(record->recordVersion, 1);
  EXPECT_EQ(record->hostHandle, host.handle());
  // self holds the address of the ModuleBase part, so the pointer is converted to that base before
  // it becomes void*.
  EXPECT_EQ(record->self, static_cast<void*>(static_cast<ModuleBase*>(module)));
  EXPECT_EQ(record->zero16, 0);
  EXPECT_NE(record->dispatcherEntry, nullptr);
  EXPECT_EQ(record->processEntry, &ModuleBase::processNone);
  EXPECT_NE(record->eventEntry, nullptr);
  const int32_t zeros[4] = {};
  EXPECT_EQ(std::memcmp(record->zero32, zeros, sizeof zeros), 0);
  EXPECT_NE(static_cast<void*>(record), record->self) << "the record lies inside the instance";
  EXPECT_TRUE(host.calls.empty()) << "construction calls nothing in the host";
}

TEST_F(RecordAndDispatch, UnhandledOpcodesAnswerZeroAndChangeNothing) {
  // Compared unsigned, a negative opcode is just one more unknown opcode above 13.
  for (int32_t opcode : {-1, 4, 5, 7, 9, 10, 11, 14, 1000, INT32_MIN}) {
    // Index, value and float are all nonzero, so an opcode wrongly taken for a setter would show
    // as a rate of 3 or a block size of 2.
    EXPECT_EQ(dispatchThrough(record, opcode, 1, 2, nullptr, 3.0f), 0) << opcode;
  }
  EXPECT_TRUE(module->hooks.empty());
  EXPECT_TRUE(module->askedFor.empty());
  EXPECT_EQ(module->rate(), 44100.0f);
  EXPECT_EQ(module->block(), 1024);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(RecordAndDispatch, SampleRateComesFromFloatArgAndBlockSizeFromValue) {
  // This call and the next also fill the argument their opcode must ignore: reading the wrong one
  // would give a rate of 12345 or a block size of 99.
  EXPECT_EQ(dispatchThrough(record, MOD_SET_SAMPLE_RATE, 0, 12345, nullptr, 48000.0f), 0);
  EXPECT_EQ(dispatchThrough(record, MOD_SET_BLOCK_SIZE, 0, 64, nullptr, 99.0f), 0);
  EXPECT_EQ(module->rate(), 48000.0f);
  EXPECT_EQ(module->block(), 64);
}

TEST_F(RecordAndDispatch, HookEightPassesOnlyAPositiveIndex) {
  struct Case {
    int32_t index;
    std::vector<std::string> hooks;
  };
  // The plain hook runs in all three cases. Index 3 adds the indexed hook after it, while 0 and -5
  // do not.
  const Case cases[] = {{0, {"8"}}, {-5, {"8"}}, {3, {"8", "8:3"}}};
  for (const Case& c : cases) {
    module->hooks.clear();
    EXPECT_EQ(dispatchThrough(record, MOD_HOOK_8, c.index), 0);
    EXPECT_EQ(module->hooks, c.hooks) << c.index;
  }
}

TEST_F(RecordAndDispatch, HookTwelvePassesValueIndexAndPointer) {
  // The dispatcher takes index before value, but the hook takes value first, so index 7 and value
  // 9 are logged as "9,7". The pointer 0x40 is logged in decimal as 64.
  EXPECT_EQ(dispatchThrough(record, MOD_HOOK_12, 7, 9, reinterpret_cast<void*>(0x40)), 0);
  EXPECT_EQ(module->hooks, std::vector<std::string>{"12:9,7,64"});
}

TEST_F(RecordAndDispatch, PinPropertiesAnswerOneOnlyForADescribedPin) {
  PinInfo pin{};
  pin.pinName = "In";
  module->descriptions = {pin};
  PinInfo info;
  std::memset(&info, 0xAB, sizeof info);
  EXPECT_EQ(dispatchThrough(record, MOD_GET_PIN_PROPERTIES, 0, 0, &info), 1);
  EXPECT_STREQ(info.pinName, "In");
  // With one description, index 1 is just past the end and -1 is below the start.
  EXPECT_EQ(dispatchThrough(record, MOD_GET_PIN_PROPERTIES, 1, 0, &info), 0);
  EXPECT_EQ(dispatchThrough(record, MOD_GET_PIN_PROPERTIES, -1, 0, &info), 0);
}

TEST_F(RecordAndDispatch, CloseRunsCloseThenDestroysAndAnswersOne) {
  // The count is static and runs on from test to test, so only the difference across this close
  // means anything.
  const int before = TestModule::destroyed;
  EXPECT_EQ(dispatchThrough(record, MOD_CLOSE), 1);
  EXPECT_EQ(TestModule::destroyed, before + 1);
  module = nullptr;
}

TEST_F(RecordAndDispatch, ProcessRecordIsSharedAndDescribesTheLastAsker) {
  RecordingHost otherHost;
  auto* other = new TestModule(&RecordingHost::callback, otherHost.handle());
  auto* first = reinterpret_cast<ProcessRecord*>(dispatchThrough(record, MOD_GET_PROCESS_RECORD));
  EXPECT_EQ(first->one, 1);
  EXPECT_EQ(first->functionSize, static_cast<int32_t>(sizeof(ProcessFunction)));
  EXPECT_EQ(first->function, &module->currentProcess());
  EXPECT_EQ(first->zero, 0);
  auto* second =
      reinterpret_cast<ProcessRecord*>(dispatchThrough(other->rec(), MOD_GET_PROCESS_RECORD));
  // Both instances answer with the same address, so from here on first->function names the other
  // instance's function too.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->function, &other->currentProcess());
  EXPECT_EQ(second->function->entry, &ModuleBase::processNone);
  dispatchThrough(other->rec(), MOD_CLOSE);
}

// A host may keep the record's address and read it after the instance it last described is
// closed: it then names no function rather than the freed instance's. An instance that was
// not the last to ask leaves it as it is.
TEST_F(RecordAndDispatch, ClosingTheInstanceTheProcessRecordNamesClearsItsFunction) {
  // With true, the other instance asks last and its close leaves the function null. With false,
  // the fixture's module was the last to ask, so its function must still be there after the other
  // one closes.
  for (const bool lastAskerCloses : {true, false}) {
    SCOPED_TRACE(lastAskerCloses);
    RecordingHost otherHost;
    auto* other = new TestModule(&RecordingHost::callback, otherHost.handle());
    auto* shared = reinterpret_cast<ProcessRecord*>(dispatchThrough(record, MOD_GET_PROCESS_RECORD));
    if (lastAskerCloses) dispatchThrough(other->rec(), MOD_GET_PROCESS_RECORD);
    dispatchThrough(other->rec(), MOD_CLOSE);
    if (shared->function != nullptr) {
      EXPECT_NE(shared->function->entry, nullptr);  // what a host reads there
    }
    EXPECT_EQ(shared->function, lastAskerCloses ? nullptr : &module->currentProcess());
    EXPECT_EQ(shared->one, 1);
    EXPECT_EQ(shared->functionSize, static_cast<int32_t>(sizeof(ProcessFunction)));
  }
}

TEST_F(RecordAndDispatch, SetProcessFunctionTellsTheHostOnlyOfARealChange) {
  struct Step {
    ProcessEntry entry;
    intptr_t word1;
    bool changes;
  };
  // The steps build on each other, each compared with what the one before left behind. The count
  // of host calls runs 0, 1, 1, 2, 3, 3.
  const Step steps[] = {
      {&ModuleBase::processNone, 0, false},  // the current value
      {&otherProcess, 0, true},
      {&otherProcess, 0, false},
      {&otherProcess, 5, true},  // the travelling words count too
      {nullptr, 0, true},
      {nullptr, 9, false},  // a null entry ignores the words
  };
  size_t changes = 0;
  for (const Step& step : steps) {
    module->setProcessFunction(step.entry, step.word1);
    if (step.changes) ++changes;
    EXPECT_EQ(host.callsOf(HOST_PROCESS_CHANGED).size(), changes);
    if (step.changes) {
      EXPECT_EQ(record->processEntry, step.entry);
    }
  }
}

TEST_F(RecordAndDispatch, TheHostSeesTheNewEntryWhenToldOfTheChange) {
  ProcessEntry seenByHost = nullptr;
  // A callback is a plain function pointer and cannot capture, so the address of seenByHost
  // travels as the host handle.
  struct Probe {
    static intptr_t QUORREL_CDECL callback(HostRecord* r, int32_t opcode, int32_t, int32_t,
                                           intptr_t, float) {
      // The entry is copied at the moment of the call. A module that told the host first and
      // stored the entry afterwards would leave the old entry here.
      if (opcode == HOST_PROCESS_CHANGED)
        *reinterpret_cast<ProcessEntry*>(r->hostHandle) = r->processEntry;
      return 0;
    }
  };
  // This one lives on the stack and ends with its scope, so it must not be sent MOD_CLOSE, which
  // would destroy it as well.
  TestModule probe(&Probe::callback, reinterpret_cast<intptr_t>(&seenByHost));
  probe.setProcessFunction(&otherProcess);
  EXPECT_EQ(seenByHost, &otherProcess);
}

TEST(WithoutAHostCallback, AnInstanceOpensAndClosesAndEveryQueryReadsZero) {
  auto* module = new TestModule(nullptr, 0);
  // Three descriptions are on offer, but with no callback the pin count reads 0, so opening makes
  // no pins.
  module->descriptions.resize(3);
  EXPECT_EQ(module->callHost(HOST_GET_PIN_COUNT), 0);
  EXPECT_EQ(dispatchThrough(module->rec(), MOD_OPEN), 0);
  EXPECT_TRUE(module->pinArray().empty());
  module->setProcessFunction(&otherProcess);
  EXPECT_EQ(module->rec()->processEntry, &otherProcess);
  EXPECT_EQ(dispatchThrough(module->rec(), MOD_CLOSE), 1);
}

}  // namespace
