/*
 * Pins down what a host can learn from an instance that has been made but not opened. A table of
 * expected rows and a matching list of field addresses are compared with the module's answers to
 * MOD_GET_PIN_PROPERTIES. Each query starts from a record filled with marker values, so a field
 * the module leaves alone can be told from one it writes. The last test reads the defaults
 * straight from the instance.
 */
#include <cstring>
#include <string>

#include "module_fixture.h"

namespace {

// One row of the expected pin table. A null defaultText or extra, or flags of -1, means the module
// must not write that field, so the caller's value has to survive.
struct ExpectedPin {
  const char* name;
  int32_t direction;
  int32_t datatype;
  const char* defaultText;
  const char* extra;
  int32_t flags;
};

// The row number is the pin index the host asks with, so the order matters as much as the
// contents, and boundField must list its addresses in the same order.
const ExpectedPin kExpected[PLAYBACK_PIN_COUNT] = {
    {"Gate", PIN_INPUT, DT_AUDIO, "0", nullptr, -1},
    {"Rewind", PIN_INPUT, DT_AUDIO, "0", nullptr, -1},
    {"Wave File in", PIN_INPUT, DT_TEXT, nullptr, "wav", PIN_FLAG_FILE_NAME},
    {"File Pos", PIN_INPUT, DT_AUDIO, "0", nullptr, -1},
    {"Start Adj", PIN_INPUT, DT_AUDIO, "0", nullptr, -1},
    {"End Adj", PIN_INPUT, DT_AUDIO, "10", nullptr, -1},
    {"Pitch", PIN_INPUT, DT_AUDIO, "5", nullptr, -1},
    {"Direction", PIN_INPUT, DT_ENUM, "0", "Fwd,Rev", -1},
    {"Repeat", PIN_INPUT, DT_ENUM, "1", "Off,On", -1},
    {"Use File Loop", PIN_INPUT, DT_ENUM, "0", "Off,On", -1},
    {"Rewind Mode", PIN_INPUT, DT_ENUM, "0", "Full,File Pos", -1},
    {"Gate Mode", PIN_INPUT, DT_ENUM, "0", "Off/On,Trigger", -1},
    {"Output L", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, -1},
    {"Output R", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, -1},
    {"File Pos", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, -1},
    {"Play Length (ms)", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, -1},
};

// Gives the address the module should report for a pin. For the audio pins this is the address of
// a buffer pointer in the instance, not of any samples; the enum pins point straight at the
// settings. There is no range check, so the index must lie within the table.
void* boundField(PlaybackModule& m, int32_t index) {
  playback::BlockBuffers& b = m.buffers;
  void* const fields[PLAYBACK_PIN_COUNT] = {&b.gate,
                                            &b.rewind,
                                            &m.fileName,
                                            &b.filePos,
                                            &b.startAdj,
                                            &b.endAdj,
                                            &b.pitch,
                                            &m.settings.direction,
                                            &m.settings.repeat,
                                            &m.settings.useFileLoop,
                                            &m.settings.rewindMode,
                                            &m.settings.gateMode,
                                            &b.left,
                                            &b.right,
                                            &b.posOut,
                                            &b.lengthOut};
  return fields[index];
}

const char kSentinelText[] = "caller's";

// The markers are nonzero on purpose: if the module cleared a field it should skip, a zero there
// would otherwise go unnoticed. The fields without a marker start as zero.
PinInfo sentinelInfo() {
  PinInfo info;
  std::memset(&info, 0, sizeof info);
  info.defaultText = kSentinelText;
  info.datatypeExtra = kSentinelText;
  info.flags = 0x5A5A;
  info.reserved = 0x7777;
  return info;
}

using PinTable = ModuleFixture;

TEST_F(PinTable, EveryPinIsDescribedAsTheTableSaysAndDashesAreLeftAlone) {
  module = make(host);
  for (int32_t i = 0; i < PLAYBACK_PIN_COUNT; ++i) {
    const ExpectedPin& want = kExpected[i];
    PinInfo info = sentinelInfo();
    ASSERT_EQ(
        module->record()->dispatcherEntry(module->record(), MOD_GET_PIN_PROPERTIES, i, 0, &info, 0),
        1)
        << i;
    EXPECT_STREQ(info.pinName, want.name) << i;
    EXPECT_EQ(info.direction, want.direction) << i;
    EXPECT_EQ(info.datatype, want.datatype) << i;
    // Where the row has no text, the marker text must still be there. Output L, for example, has
    // neither a default nor an extra, so both fields must still read as the caller's.
    EXPECT_STREQ(info.defaultText, want.defaultText ? want.defaultText : kSentinelText) << i;
    EXPECT_STREQ(info.datatypeExtra, want.extra ? want.extra : kSentinelText) << i;
    EXPECT_EQ(info.flags, want.flags == -1 ? 0x5A5A : want.flags) << i;
    EXPECT_EQ(info.reserved, 0x7777) << i;
    EXPECT_EQ(info.variableAddress, boundField(*module, i)) << i;
  }
}

TEST_F(PinTable, AnIndexOutsideTheTableAnswersZeroAndLeavesTheRecordAlone) {
  module = make(host);
  // With sixteen rows, 16 is the first index past the end; -1 catches a check that tests only the
  // upper bound.
  for (int32_t index : {-1, 16, 1000}) {
    PinInfo info = sentinelInfo();
    const PinInfo before = info;
    EXPECT_EQ(module->record()->dispatcherEntry(module->record(), MOD_GET_PIN_PROPERTIES, index, 0,
                                                &info, 0),
              0);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << index;
  }
}

TEST_F(PinTable, AFreshInstanceHoldsItsDefaults) {
  module = make(host);
  // Nothing has been opened here, so these values come from construction alone. Repeat is the one
  // enum setting that starts at 1, in line with its default text in the table.
  PlaybackModule& m = *module;
  EXPECT_EQ(m.settings.repeat, 1);
  EXPECT_EQ(m.settings.direction, 0);
  EXPECT_EQ(m.settings.rewindMode, 0);
  EXPECT_EQ(m.settings.gateMode, 0);
  EXPECT_EQ(m.settings.useFileLoop, 0);
  EXPECT_EQ(m.state.endPos, 1.0f);
  EXPECT_EQ(m.state.prevPitch, 0.5f);
  EXPECT_EQ(m.state.increment, 1.0f);
  EXPECT_EQ(m.settings.rateRatio, 1.0f);
  EXPECT_EQ(m.settings.hostRate, 44100.0f);
  const float zeros[] = {m.state.startPos,    m.settings.lastFrame, m.state.playLength,
                         m.state.lengthScale, m.state.prevRewind,   m.state.prevGate,
                         m.state.prevFilePos, m.settings.loopStart, m.settings.loopEnd,
                         m.window.posScale};
  for (float value : zeros) EXPECT_EQ(value, 0.0f);
  // idleLimit stays 0 until an open takes over the block size.
  const int32_t intZeros[] = {m.window.windowFirst, m.window.windowEnd, m.window.frameCount,
                              m.state.idleCount,    m.idleLimit,        m.fileRate};
  for (int32_t value : intZeros) EXPECT_EQ(value, 0);
  EXPECT_EQ(m.state.playPos, 0.0);
  EXPECT_FALSE(m.state.playing);
  EXPECT_EQ(m.window.waveFile, nullptr);
  EXPECT_FALSE(m.buffers.connected());
  EXPECT_EQ(m.buffers.gate, nullptr);
  EXPECT_EQ(m.buffers.lengthOut, nullptr);
  EXPECT_STREQ(m.resolvedPath, "");
  // The play entry is installed by the open; until then the instance has the entry that stands for
  // no processing, and making it sends the host nothing.
  EXPECT_EQ(m.record()->processEntry, &ModuleBase::processNone);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
