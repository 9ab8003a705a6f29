// Which arguments the warning of a name the code page cannot carry looks at: those that name
// files, by where they stand on the command line, and no option's name or other value.
#include "code_page_warning.h"

#include <gtest/gtest.h>

namespace {

using platform::TypedArgument;

// An argument that reached argv altered.
TypedArgument lost(const std::string& text) { return {text, false}; }
TypedArgument kept(const std::string& text) { return {text, true}; }

TEST(CodePageWarning, IsGivenForAFileNameThatArgvCouldNotCarryAlone) {
  struct Case {
    std::vector<TypedArgument> arguments;
    bool warns;
  };
  const Case cases[] = {
      {{}, false},
      {{kept("--info"), kept("a.wav")}, false},
      {{kept("--info"), lost("\u03a9mega.wav")}, true},
      {{lost("\u03a9mega.wav"), kept("--info")}, true},
      // After an option that takes no value, a file again.
      {{kept("--info"), kept("--json"), lost("\u03a9.wav")}, true},
      {{kept("--info"), kept("--recursive"), lost("\u03a9")}, true},
      {{kept("-h"), lost("\u03a9.wav")}, true},
      // The values of options that name files, apart or joined.
      {{kept("--version"), kept("--module"), lost("\u03a9.dll")}, true},
      {{kept("--version"), lost("--module=\u03a9.dll")}, true},
      {{kept("in.wav"), kept("-o"), lost("\u03a9.wav")}, true},
      {{kept("in.wav"), lost("-o\u03a9.wav")}, true},
      {{kept("in.wav"), kept("-o"), kept("out.wav"), kept("--plot"), lost("\u03a9.png")}, true},
      {{kept("in.wav"), kept("-o"), kept("out.wav"), lost("--csv=\u03a9.csv")}, true},
      // Values that name no file: a rate, a timeline with a minus sign that is no hyphen.
      {{kept("--info"), kept("--rate"), lost("4410\u03a9"), kept("a.wav")}, false},
      {{kept("--info"), lost("--rate=4410\u03a9"), kept("a.wav")}, false},
      {{kept("in.wav"), kept("-o"), kept("out.wav"), kept("--gate"), lost("0:\u22121")}, false},
      // A value that begins with - is still the option's.
      {{kept("in.wav"), kept("--pitch"), kept("-5"), lost("\u03a9.wav")}, true},
      // After --, every argument names a file, also one that begins with -.
      {{kept("--info"), kept("--"), lost("--rate=\u03a9.wav")}, true},
      {{kept("--info"), kept("-"), kept("--rate"), lost("\u03a9")}, false},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const TypedArgument& argument : c.arguments) line += " " + argument.text;
    EXPECT_EQ(!codePageWarning(c.arguments).empty(), c.warns) << line;
  }
}

}  // namespace
