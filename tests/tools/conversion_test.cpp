// A file refused for its format comes with one command that converts it: run as given, in a
// folder where in.wav is the file, it makes an out.wav that the module plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "info_run.h"
#include "library_check.h"
#include "tool_version.h"

namespace {

namespace fs = std::filesystem;

int shell(const std::string& command) { return std::system(command.c_str()); }

// Each case makes in.wav in a folder of its own, checks the refusal's code and wording in the JSON
// report, then runs the convert command taken from that report and has the tool accept out.wav. A
// failed ASSERT ends the whole test, not just its case, so a machine without sox or ffmpeg fails
// at the first case that needs it.
TEST(Conversion, EachRefusedFormatGetsACommandThatMakesAFileTheModulePlays) {
  // The leading space lets each case put its format options before in.wav, where sox applies them
  // to the output.
  const std::string tone = " in.wav synth 0.1 sine 440";
  const struct {
    std::string make;  // run in the case's folder, writing in.wav
    const char* code;
    const char* named;  // in the refusal's sentence
  } cases[] = {
      {"sox -n -b 8" + tone, "sample-bits", "8-bit samples"},
      {"sox -n -b 32" + tone, "sample-bits", "32-bit samples"},
      {"sox -n -e float -b 32" + tone, "float", "32-bit floating point"},
      {"sox -n -e float -b 64" + tone, "float", "64-bit floating point"},
      {"sox -n -c 3 -b 16" + tone, "channels", "3 channels"},
      {"sox -n -c 4 -b 32" + tone, "channels", "4 channels"},
      {"sox -n -e u-law" + tone, "not-pcm", "mu-law"},
      {"sox -n -e a-law" + tone, "not-pcm", "A-law"},
      {"sox -n -e ms-adpcm" + tone, "not-pcm", "ADPCM (format tag 2)"},
      {"sox -n -e ima-adpcm" + tone, "not-pcm", "IMA ADPCM (format tag 17)"},
      {"sox -n -r 8000 -e gsm-full-rate" + tone, "not-pcm", "GSM 6.10 (format tag 49)"},
      {"sox -n -t w64 -b 16" + tone, "not-wave", "Wave64"},
      {"sox -n -t w64 -e float -b 32" + tone, "not-wave", "Wave64"},
      {"ffmpeg -loglevel error -f lavfi -i sine=d=0.1 -rf64 always -c:a pcm_s16le in.wav", "rf64",
       "RF64"},
  };
  for (const auto& c : cases) {
    const fs::path folder = testPath("convert " + std::to_string(&c - cases));
    // An out.wav left by an earlier run must not pass for the one this run's command makes.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string in = (folder / "in.wav").string();
    // The folder's name has a space in it, so the path is quoted.
    ASSERT_EQ(shell("cd '" + folder.string() + "' && " + c.make + " 2>/dev/null"), 0) << c.make;
    const ToolRun refused = runInfo({"--info", "--json", in});
    ASSERT_EQ(refused.exitCode, 1) << c.make << refused.err;
    const nlohmann::json told = nlohmann::json::parse(refused.out).at(0);
    EXPECT_EQ(told["reason_code"], c.code) << c.make;
    EXPECT_NE(told["reason"].get<std::string>().find(c.named), std::string::npos) << told["reason"];
    // Reading an absent key from a const json object is undefined, so its presence is settled
    // first.
    ASSERT_TRUE(told.contains("convert")) << c.make;
    const std::string convert = told["convert"];
    EXPECT_NE(runInfo({"--info", in}).out.find("\n  convert: " + convert + "\n"), std::string::npos)
        << "the text gives the same line under the refusal";
    ASSERT_EQ(shell("cd '" + folder.string() + "' && " + convert + " 2>/dev/null"), 0) << convert;
    const ToolRun converted = runInfo({"--info", (folder / "out.wav").string()});
    EXPECT_EQ(converted.exitCode, 0) << c.make << ": " << convert << "\n" << converted.out;
  }
}

TEST(Conversion, AFileRefusedForAFaultInItGetsNone) {
  const InfoFiles files;
  // The suffix is there to make a path that no file answers to; neither report may carry a convert
  // key.
  const ToolRun run = runInfo({"--info", "--json", files.refused, files.cut + ".missing"});
  for (const nlohmann::json& told : nlohmann::json::parse(run.out)) {
    EXPECT_FALSE(told.contains("convert")) << told;
  }
}

// A PE or ELF header, 64 bytes or more, of the given word size.
std::vector<uint8_t> libraryHead(bool windows, int bits) {
  std::vector<uint8_t> bytes(128, 0);
  if (!windows) {
    // The fifth byte is the ELF class, 1 for 32-bit and 2 for 64-bit.
    const uint8_t elf[] = {0x7F, 'E', 'L', 'F', uint8_t(bits == 32 ? 1 : 2), 1, 1};
    std::copy(std::begin(elf), std::end(elf), bytes.begin());
    return bytes;
  }
  const uint16_t machine = bits == 32 ? 0x14C : 0x8664;
  const uint8_t pe[] = {'P', 'E', 0, 0, uint8_t(machine), uint8_t(machine >> 8)};
  bytes[0] = 'M';
  bytes[1] = 'Z';
  // Offset 0x3C of the MZ header holds where the PE signature starts, little-endian, so this one
  // byte states 64, the place the signature is copied to below.
  bytes[0x3C] = 64;
  std::copy(std::begin(pe), std::end(pe), bytes.begin() + 64);
  return bytes;
}

// The loader's own words for a library of the other word size are "wrong ELF class", or a
// bare error code.
TEST(Conversion, ALibraryOfAnotherWordSizeIsToldSo) {
  const int bits = sizeof(void*) * 8;
  const int other = bits == 64 ? 32 : 64;
  const std::string told =
      "a " + std::to_string(other) + "-bit library; this tool is " + std::to_string(bits) + "-bit";
  // The module library's file name tells which of the two formats is this system's own.
  const bool windows = std::string(QUORREL_LIBRARY_PATH).find(".dll") != std::string::npos;
  // Only a header in the system's own format but of the other word size earns the special
  // sentence. The one of the right size is no loadable library either, being a few header bytes
  // and zeros, so all four must fail to load.
  const struct {
    bool windows;
    int bits;
    bool toldSo;  // else in the loader's words
  } cases[] = {{windows, other, true},
               {windows, bits, false},
               {!windows, other, false},
               {!windows, bits, false}};
  for (const auto& c : cases) {
    const std::string path = writtenBytes(testPath("library-" + std::to_string(&c - cases)),
                                          libraryHead(c.windows, c.bits));
    const std::string problem = libraryProblem(path);
    EXPECT_EQ(problem == "is not a module library the tool can load (" + told + ")", c.toldSo)
        << problem;
    // Starts true, so that the last check shows versionText itself cleared it.
    bool loaded = true;
    EXPECT_EQ(versionText(path, loaded).find(path + ": " + told + ")") != std::string::npos,
              c.toldSo);
    EXPECT_FALSE(loaded);
  }
}

}  // namespace
