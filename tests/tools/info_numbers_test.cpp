// The numbers of --json, which both builds must print alike for the same file: a script that
// compares reports from Linux and Windows sees the same text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "decibels.h"
#include "info_run.h"
#include "json_report.h"
#include "shortest_number.h"

namespace {

std::string printed(double value) { return jsonReport(nlohmann::ordered_json(value)); }

// Levels whose 20 log10 the C libraries of Linux and Windows round apart in the last place.
TEST(InfoNumbers, LevelsInDbAreTheSameOnEverySystem) {
  const struct {
    double level;
    const char* db;
  } cases[] = {
      {0.1658542565421148, "-15.605467562295372"},
      {0.5418589115142822, "-5.322275594963958"},
      {0.606291031064853, "-4.346377125746112"},
      {0.7680522203445435, "-2.2921850202947347"},
      {0.6937679052352905, "-3.1757159031284257"},
      {0.4837030113368298, "-6.308424177271316"},
      {0.6105414032936096, "-4.285697588935828"},
      {0.430917618913814, "-7.312114971302265"},
      {1.0, "0.0"},
      {0.5, "-6.020599913279624"},
      {1.0 / 32768, "-90.30899869919436"},
      {1.0 / 8388608, "-138.47379800543135"},
      {0.7071067811865476, "-3.0102999566398116"},
      {4.9406564584124654e-324, "-6466.124306862316"},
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
      {-6.227306270016292, "-6.227306270016292"},    // 16, where a search may give 17
      {-31.69312085432699, "-31.69312085432699"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e21, "1e+21"},
      {1e15, "1e+15"},
      {2.0, "2.0"},
      {1e-7, "1e-07"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {4.9406564584124654e-324, "5e-324"},                  // the least subnormal
      {1.48219693752373963e-323, "1.5e-323"},               // a subnormal of two digits
      {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest subnormal
      {-5.08723339596949e+110, "-5.08723339596949e+110"},
      {1e-4, "0.0001"},
      {1.5e-5, "1.5e-05"},
      {123456789012345.6, "123456789012345.6"},
      {1234567890123456.0, "1.234567890123456e+15"},
      {0.5, "0.5"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed(c.value), c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
    }
  }
}

// All but the numbers stands as the JSON library lays it out.
TEST(InfoNumbers, AReportIsLaidOutAsBefore) {
  const InfoFiles files;
  const ToolRun run = runInfo({"--info", "--json", files.looped, files.mono, files.refused});
  std::string laidOut;
  for (const auto& object : nlohmann::ordered_json::parse(run.out)) {
    laidOut += (laidOut.empty() ? "[\n" : ",\n") + object.dump(2);
  }
  EXPECT_EQ(run.out, laidOut + "\n]\n");
  const nlohmann::ordered_json nested = {{"a", nlohmann::ordered_json::array()},
                                         {"b", nlohmann::ordered_json::object()},
                                         {"c", {1, {{"d", "\u00e9\n\x01"}}, nullptr, true}},
                                         {"e", -7}};
  EXPECT_EQ(jsonReport(nested), nested.dump(2));
}

// Noise of an even spread over `tenths` tenths of full scale, a tenth more in each further
// channel: the same samples on every system.
TestWav noise(int32_t channels, int32_t bits, int32_t tenths, uint32_t seed) {
  TestWav wav;
  wav.channels = channels;
  wav.bits = bits;
  const int64_t top = (int64_t{1} << (bits - 1)) - 1;
  for (int32_t i = 0; i < 3000 * channels; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int64_t spread = static_cast<int64_t>(seed >> 8) % (2 * top + 1) - top;
    wav.samples.push_back(static_cast<int32_t>(spread * (tenths + i % channels) / 10));
  }
  return wav;
}

// The lines with a decimal number in them, as the report of the files below gives them.
constexpr const char* kSameReport = R"("seconds": 0.06802721088435375,
"host_seconds": 0.06802083333333334,
"peak": 0.799487292766571,
"peak_db": -1.9437686927693343,
"rms": 0.4610448940982225,
"rms_db": -6.725135665316469,
"dc_offset": 0.008576257108400265,
"peak": 0.8999572992324829,
"peak_db": -0.915561925605707,
"rms": 0.517667560092151,
"rms_db": -5.718980989116746,
"dc_offset": -0.0065610896951208515,
"seconds": 0.06802721088435375,
"host_seconds": 0.06802083333333334,
"peak": 0.4997462034225464,
"peak_db": -6.0250099307462355,
"rms": 0.2915084683418054,
"rms_db": -10.706976488720482,
"dc_offset": 0.004032482093185535,
"seconds": 0.06802721088435375,
"host_seconds": 0.06802083333333334,
"seconds": 0.06349206349206349,
"seam_step_db": -10.330210802430017
"peak": 0.29994505643844604,
"peak_db": -10.45916583033625,
"rms": 0.1755751373546054,
"rms_db": -15.110739663151769,
"dc_offset": 0.0037848379481583835,
"peak": 0.3999572694301605,
"peak_db": -7.959728105539963,
"rms": 0.22898070236605902,
"rms_db": -12.804022336527828,
"dc_offset": -0.003611691009874145,
)";

// What a script reads of one set of files on Linux and on Windows, names aside; the numbers
// came out apart in their last digits where each system's log10 rounded them its own way.
TEST(InfoNumbers, TheSameFilesGiveTheSameReportOnEverySystem) {
  TestWav looped = noise(2, 16, 3, 7);
  looped.hasLoop = true;
  looped.loopStart = 100;
  looped.loopEnd = 2900;
  const std::vector<std::string> paths = {
      noise(2, 16, 8, 1).writeTo(testPath("same-a.wav")),
      noise(1, 24, 5, 2).writeTo(testPath("same-b.wav")),
      looped.writeTo(testPath("same-c.wav")),
  };
  std::vector<std::string> args = {"--info", "--json", "--rate", "48000"};
  args.insert(args.end(), paths.begin(), paths.end());
  const ToolRun run = runInfo(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::ordered_json report = nlohmann::ordered_json::parse(run.out);
  std::string numbers;
  for (auto& object : report) {
    object.erase("file");
    for (const std::string& line : linesOf(jsonReport(object))) {
      if (line.find('.') != std::string::npos) numbers += line.substr(line.find('"')) + "\n";
    }
  }
  EXPECT_EQ(numbers, kSameReport);
}

}  // namespace
