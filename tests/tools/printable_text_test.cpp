// Names and ids that a terminal or JSON cannot take as they are come out escaped, byte for
// byte, and everything printable passes as it stands.
#include "printable_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(PrintableText, EscapesWhatCannotBePrintedAndKeepsTheRest) {
  const struct {
    std::string given;
    std::string printed;  // for a terminal
    std::string json;     // for JSON, before JSON's own escapes
  } cases[] = {
      {"plain name.wav", "plain name.wav", "plain name.wav"},
      {"caf\xC3\xA9 \xE2\x99\xAA.wav", "caf\xC3\xA9 \xE2\x99\xAA.wav",
       "caf\xC3\xA9 \xE2\x99\xAA.wav"},
      {"bad\xFFname.wav", "bad\\xFFname.wav", "bad\\xFFname.wav"},
      {std::string("nul\0.wav", 8), "nul\\x00.wav", std::string("nul\0.wav", 8)},
      {"bell\x07 tab\t.wav", "bell\\x07 tab\\x09.wav", "bell\x07 tab\t.wav"},
      {"del\x7F", "del\\x7F", "del\x7F"},
      {"c1 \xC2\x9B", "c1 \\xC2\\x9B", "c1 \xC2\x9B"},
      {"cut \xE2\x99", "cut \\xE2\\x99", "cut \\xE2\\x99"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80", "surrogate \\xED\\xA0\\x80"},
      {"windows\\path.wav", "windows\\path.wav", "windows\\path.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printableText(c.given), c.printed) << c.printed;
    EXPECT_EQ(jsonText(c.given), c.json) << c.printed;
    // JSON's writer refuses invalid UTF-8; what jsonText gives it always goes through.
    EXPECT_NO_THROW(nlohmann::json(jsonText(c.given)).dump()) << c.printed;
  }
}

}  // namespace
