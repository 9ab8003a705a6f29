// The numbers of --json, which both builds must print alike for the same file: a script that
// compares reports from Linux and Windows sees the same text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "decibels.h"

namespace {

std::string printed(double value) { return nlohmann::ordered_json(value).dump(); }

// Levels whose 20 log10 the C libraries of Linux and Windows round apart in the last place.
TEST(InfoNumbers, LevelsInDbAreTheSameOnEverySystem) {
  const struct {
    double level;
    const char* db;
  } cases[] = {
      {0.1658542565421148, "-15.605467562295372"},  {0.5418589115142822, "-5.322275594963958"},
      {0.606291031064853, "-4.346377125746112"},    {0.7680522203445435, "-2.2921850202947347"},
      {0.6937679052352905, "-3.1757159031284257"},  {0.4837030113368298, "-6.308424177271316"},
      {0.6105414032936096, "-4.285697588935828"},   {0.430917618913814, "-7.312114971302265"},
      {1.0, "0.0"},                                 {0.5, "-6.020599913279624"},
      {1.0 / 32768, "-90.30899869919436"},          {1.0 / 8388608, "-138.47379800543135"},
      {0.7071067811865476, "-3.0102999566398116"},  {4.9406564584124654e-324, "-6466.124306862316"},
      {1e300, "6000.0"},
  };
  for (const auto& c : cases) {
    const std::optional<double> db = decibels(c.level);
    ASSERT_TRUE(db.has_value()) << c.level;
    EXPECT_EQ(printed(*db), c.db) << "level " << printed(c.level);
  }
  EXPECT_FALSE(decibels(0.0).has_value());
  EXPECT_FALSE(decibels(-0.5).has_value());
}

// Every digit that reads back as the same double, and no more, whatever the system's printf.
TEST(InfoNumbers, AreWrittenInTheirShortestExactForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-3.0364425809388407, "-3.0364425809388407"},  // needs 17 digits
      {-3.036442580938841, "-3.036442580938841"},    // its neighbour, 16
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e21, "1e+21"},
      {1e15, "1e+15"},
      {2.0, "2.0"},
      {1e-7, "1e-07"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {4.9406564584124654e-324, "5e-324"},            // the least subnormal
      {1.48219693752373963e-323, "1.5e-323"},         // a subnormal of two digits
      {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest subnormal
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed(c.value), c.text);
    EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
  }
}

}  // namespace
