// The module library as a host meets it: loaded by path, reached through its two exports.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "module_library.h"

namespace {

// A failed load ends SetUp with a fatal failure, and the test framework then skips the test body,
// so the tests can use library without checking it.
class Exports : public ::testing::Test {
 protected:
  std::shared_ptr<ModuleLibrary> library;
  void SetUp() override {
    std::string error;
    library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
    ASSERT_NE(library, nullptr) << error;
  }
  // The null argument is the host callback, so these instances have no host to call. A record that
  // comes back non-null has to be handed to closeInstance.
  HostRecord* make(int32_t index, int32_t level, intptr_t handle = 0) {
    return library->makeModule()(index, level, nullptr, handle);
  }
  static void closeInstance(HostRecord* record) {
    // The close frees the instance and the record inside it, so the record must not be read
    // afterwards.
    EXPECT_EQ(record->dispatcherEntry(record, MOD_CLOSE, 0, 0, nullptr, 0), 1);
  }
};

// Empty lines are kept as empty strings, but a line feed at the very end adds no line. That is why
// the layout test looks at the last character separately.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

ModuleInfo filledInfo() {
  ModuleInfo info;
  // The fill pattern makes a write by the library show up against a copy taken beforehand.
  std::memset(&info, 0x5A, sizeof info);
  return info;
}

TEST_F(Exports, AnotherModuleIndexAnswersZeroButStillWritesTheInterfaceVersion) {
  for (int32_t index : {1, -1, 2}) {
    ModuleInfo info = filledInfo();
    const ModuleInfo before = info;
    EXPECT_EQ(library->getModuleProperties()(index, &info), 0);
    EXPECT_EQ(info.interfaceVersion, 2230);
    // The one word that may change is put back to its old value, so the comparison of the whole
    // struct covers the rest.
    info.interfaceVersion = before.interfaceVersion;
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "no other word is written";
  }
}

TEST_F(Exports, ModuleZeroGivesItsTextsAndLeavesTheHostsWordsAlone) {
  ModuleInfo info = filledInfo();
  const ModuleInfo before = info;
  EXPECT_EQ(library->getModuleProperties()(0, &info), 1);
  EXPECT_STREQ(info.moduleId, "NQ_Quorrel");
  EXPECT_STREQ(info.displayName, "vornack Quorrel module ");
  EXPECT_EQ(info.interfaceVersion, 2230);
  EXPECT_EQ(info.hostWord12, before.hostWord12);
  EXPECT_EQ(info.hostWord16, before.hostWord16);
  // A search backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this line.
  EXPECT_EQ(std::string(info.aboutText).rfind("NQ Quorrel V1.1.2\n", 0), 0u);
}

TEST_F(Exports, TheAboutTextKeepsItsLayout) {
  ModuleInfo info = filledInfo();
  library->getModuleProperties()(0, &info);
  const std::string about = info.aboutText;
  ASSERT_FALSE(about.empty());
  EXPECT_NE(about.back(), '\n') << "no line feed after the last line";
  EXPECT_EQ(about.find('\r'), std::string::npos);
  const std::vector<std::string> text = lines(about);
  // The fixed indexes below reach 12, so at least 13 lines must exist before they are read.
  ASSERT_GT(text.size(), 12u);
  EXPECT_EQ(text[4], "");
  EXPECT_EQ(text[5], "");
  EXPECT_EQ(text[10], "");
  EXPECT_EQ(text[11], "Inputs:");
  EXPECT_EQ(text[12], "");

  // Entry lines, in order; every entry is followed by continuation lines and one empty line.
  const std::vector<std::string> inputs = {
      "Gate",  "Rewind",    "Wave File in", "File Pos",      "Start Adj",   "End Adj",
      "Pitch", "Direction", "Repeat",       "Use File Loop", "Rewind Mode", "Gate Mode"};
  const std::vector<std::string> outputs = {"L Output", "R Output", "File Pos", "Play Length (ms)"};
  size_t at = 13;
  auto expectEntries = [&](const std::vector<std::string>& names, bool lastEndsText) {
    for (size_t n = 0; n < names.size(); ++n) {
      // An ASSERT in here leaves the lambda but not the test, which is why the position is checked
      // again after the call.
      ASSERT_LT(at, text.size());
      const std::string& entry = text[at];
      // The name must stand alone or be followed by " - ". A bare prefix check would let "Gate
      // Mode" pass for "Gate".
      EXPECT_TRUE(entry == "   " + names[n] || entry.rfind("   " + names[n] + " - ", 0) == 0)
          << entry;
      ++at;
      while (at < text.size() && !text[at].empty() && text[at][0] == '\t') ++at;
      // The last output entry must end the text. Any other entry needs exactly one empty line
      // after it, since a second one would be read as the next entry and fail.
      if (lastEndsText && n + 1 == names.size()) {
        EXPECT_EQ(at, text.size());
      } else {
        ASSERT_LT(at, text.size());
        EXPECT_EQ(text[at], "") << "after " << names[n];
        ++at;
      }
    }
  };
  expectEntries(inputs, false);
  ASSERT_LT(at + 1, text.size());
  EXPECT_EQ(text[at], "Outputs:");
  EXPECT_EQ(text[at + 1], "");
  at += 2;
  expectEntries(outputs, true);

  EXPECT_NE(about.find("\t- Trigger mode - "), std::string::npos);
  EXPECT_NE(about.find("\t- Off/On mode - "), std::string::npos);
  // What the play loops do: any gate but 0 plays, and Repeat without the file's loop uses the
  // adjusted range.
  EXPECT_NE(about.find("while the gate is not 0 (negative values too)"), std::string::npos);
  EXPECT_NE(about.find("\tWhen off, Repeat uses the range from Start Adj to End Adj."),
            std::string::npos);
  EXPECT_NE(about.find("\t- Full mode - "), std::string::npos);
  EXPECT_NE(about.find("\t- File Pos mode - "), std::string::npos);
  EXPECT_NE(about.find("\t(1 volt/octave, 5 volts = as recorded.)"), std::string::npos);
  EXPECT_NE(
      about.find("   Start Adj - adjusts the start position (0 - 10, 0 = start of file, 10 = end)"),
      std::string::npos);
}

TEST_F(Exports, MakeModuleRefusesAnotherIndexOrInterfaceLevel) {
  struct Case {
    int32_t index;
    int32_t level;
  };
  // Index 0 with level 1 is the accepted pair. Two cases step the level to either side of it, and
  // two step the index.
  for (const Case& c : {Case{0, 2}, Case{1, 1}, Case{0, 0}, Case{-1, 1}}) {
    EXPECT_EQ(make(c.index, c.level), nullptr) << c.index << "," << c.level;
  }
}

TEST_F(Exports, EachInstanceHasItsOwnRecordInsideItself) {
  // The handles differ so that a record shared by both instances would show one handle twice.
  HostRecord* first = make(0, 1, 0x1111);
  HostRecord* second = make(0, 1, 0x2222);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->hostHandle, 0x1111);
  EXPECT_EQ(second->hostHandle, 0x2222);
  EXPECT_NE(first->self, second->self);
  EXPECT_NE(static_cast<void*>(first), first->self) << "the record is embedded, not the instance";
  EXPECT_EQ(first->magic, 0x851773F1u);
  EXPECT_EQ(first->dispatcherEntry, second->dispatcherEntry);
  EXPECT_EQ(first->processEntry, second->processEntry);
  closeInstance(first);
  closeInstance(second);
}

TEST_F(Exports, AnInstanceWithoutHostCallbackOpensAndCloses) {
  HostRecord* record = make(0, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->dispatcherEntry(record, MOD_OPEN, 0, 0, nullptr, 0), 0);
  record->processEntry(record->self, 0, 64);  // nothing connected: nothing happens
  closeInstance(record);
}

}  // namespace
