// The reason codes are a promise to scripts: each one a word of its own, and the manual lists
// them as the table gives them, so that neither a new code nor a changed one goes unlisted.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "refusal_reasons.h"

namespace {

constexpr const char* kListHeader = "| Code | Where | Meaning |";

TEST(ReasonCodes, EachIsAWordOfItsOwnWithAMeaning) {
  const std::regex word("[a-z0-9]+(-[a-z0-9]+)*");
  std::set<std::string> seen;
  for (const ReasonRow& row : reasonRows()) {
    EXPECT_TRUE(std::regex_match(row.code, word)) << row.code;
    EXPECT_TRUE(seen.insert(row.code).second) << row.code << " is given twice";
    const std::string sentence = row.sentence;
    EXPECT_TRUE(!sentence.empty() && sentence.back() == '.') << row.code << ": " << sentence;
    EXPECT_STREQ(reasonCode(row.reason), row.code);
  }
}

// The rows of the manual's list of codes, as they stand, up to the first line after them that
// is no table row.
std::vector<std::string> listedRows(const std::string& path) {
  std::ifstream manual(path);
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(manual, line) && line != kListHeader) {
  }
  std::getline(manual, line);  // the line under the header
  while (std::getline(manual, line) && line.rfind("| ", 0) == 0) rows.push_back(line);
  return rows;
}

TEST(ReasonCodes, TheManualListsEveryRowAsTheTableHasIt) {
  std::vector<std::string> expected;
  for (const ReasonRow& row : reasonRows()) {
    expected.push_back(std::string("| `") + row.code + "` | " + row.where + " | " + row.sentence +
                       " |");
  }
  const std::vector<std::string> listed = listedRows(QUORREL_MANUAL_PATH);
  ASSERT_FALSE(listed.empty()) << QUORREL_MANUAL_PATH << " has no list under " << kListHeader;
  for (size_t i = 0; i < std::max(expected.size(), listed.size()); ++i) {
    EXPECT_EQ(i < listed.size() ? listed[i] : "(no row)",
              i < expected.size() ? expected[i] : "(no row)")
        << "row " << i + 1 << " of the list in " << QUORREL_MANUAL_PATH;
  }
}

}  // namespace
