/*
 * Checks the two steps that give a module its file path: joining a name to the base folder, and
 * copying text into a buffer of limited size. Both run as tables of cases, one fresh test per row.
 * The join is compared as a whole string, while the copy is also checked byte by byte beyond the
 * size given.
 */
#include "file_name_resolver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ResolveCase {
  const char* base;
  const char* name;
  const char* expected;
};

class ResolvingAFileName : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvingAFileName, JoinsRelativeNamesToTheBaseAndKeepsAbsoluteOnes) {
  const ResolveCase& c = GetParam();
  EXPECT_EQ(resolveFileName(c.base, c.name), c.expected);
}

// A separator is added only where the base lacks one, and a trailing backslash counts as one. A
// drive letter alone makes a name absolute, as in d:take.wav, and an empty name stays empty
// instead of becoming the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolvingAFileName,
    testing::Values(ResolveCase{"/samples", "take.wav", "/samples/take.wav"},
                    ResolveCase{"/samples/", "take.wav", "/samples/take.wav"},
                    ResolveCase{"C:\\Samples\\", "take.wav", "C:\\Samples\\take.wav"},
                    ResolveCase{"/samples", "drums/take.wav", "/samples/drums/take.wav"},
                    ResolveCase{"/samples", "/elsewhere/take.wav", "/elsewhere/take.wav"},
                    ResolveCase{"/samples", "\\\\server\\take.wav", "\\\\server\\take.wav"},
                    ResolveCase{"/samples", "D:\\take.wav", "D:\\take.wav"},
                    ResolveCase{"/samples", "d:take.wav", "d:take.wav"},
                    ResolveCase{"", "take.wav", "take.wav"}, ResolveCase{"/samples", "", ""}));

struct CopyCase {
  int32_t size;
  const char* expected;  // what the buffer reads as text afterwards
};

class CopyingIntoTheModulesBuffer : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyingIntoTheModulesBuffer, FitsTheTextAndItsTerminatorWithinTheSizeGiven) {
  const CopyCase& c = GetParam();
  char buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  // Sizes 0 and -5 write nothing, so this terminator is what ends the text there, after 15 x's.
  buffer[15] = '\0';
  copyTerminated("abcdef", buffer, c.size);
  EXPECT_STREQ(buffer, c.expected);
  // Nothing past the size given is touched.
  for (int32_t i = std::max(c.size, 0); i < 15; ++i) EXPECT_EQ(buffer[i], 'x') << "byte " << i;
}

// Six letters and a terminator need 7 bytes: size 7 just fits, and size 6 keeps five letters.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyingIntoTheModulesBuffer,
                         testing::Values(CopyCase{10, "abcdef"}, CopyCase{7, "abcdef"},
                                         CopyCase{6, "abcde"}, CopyCase{2, "a"}, CopyCase{1, ""},
                                         CopyCase{0, "xxxxxxxxxxxxxxx"},
                                         CopyCase{-5, "xxxxxxxxxxxxxxx"}));

}  // namespace
