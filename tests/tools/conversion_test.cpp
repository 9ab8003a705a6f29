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

TEST(Conversion, EachRefusedFormatGetsACommandThatMakesAFileTheModulePlays) {
  const struct {
    const char* sox;  // what sox is asked to write, -t wav unless it says otherwise
    const char* code;
    const char* named;  // in the refusal's sentence
  } cases[] = {
      {"-b 8", "sample-bits", "8-bit samples"},
      {"-b 32", "sample-bits", "32-bit samples"},
      {"-e float -b 32", "float", "32-bit floating point"},
      {"-e float -b 64", "float", "64-bit floating point"},
      {"-c 3 -b 16", "channels", "3 channels"},
      {"-c 4 -b 32", "channels", "4 channels"},
      {"-e u-law", "not-pcm", "mu-law"},
      {"-e a-law", "not-pcm", "A-law"},
      {"-e ms-adpcm", "not-pcm", "ADPCM (format tag 2)"},
      {"-e ima-adpcm", "not-pcm", "IMA ADPCM (format tag 17)"},
      {"-r 8000 -e gsm-full-rate", "not-pcm", "GSM 6.10 (format tag 49)"},
      {"-t w64 -b 16", "not-wave", "Wave64"},
      {"-t w64 -e float -b 32", "not-wave", "Wave64"},
  };
  for (const auto& c : cases) {
    const fs::path folder = testPath("convert " + std::string(c.sox));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string in = (folder / "in.wav").string();
    ASSERT_EQ(shell(std::string("sox -n ") + c.sox + " '" + in + "' synth 0.1 sine 440 2>/dev/null"),
              0)
        << c.sox;
    const ToolRun refused = runInfo({"--info", "--json", in});
    ASSERT_EQ(refused.exitCode, 1) << c.sox << refused.err;
    const nlohmann::json told = nlohmann::json::parse(refused.out).at(0);
    EXPECT_EQ(told["reason_code"], c.code) << c.sox;
    EXPECT_NE(told["reason"].get<std::string>().find(c.named), std::string::npos) << told["reason"];
    ASSERT_TRUE(told.contains("convert")) << c.sox;
    const std::string convert = told["convert"];
    EXPECT_NE(runInfo({"--info", in}).out.find("\n  convert: " + convert + "\n"),
              std::string::npos)
        << "the text gives the same line under the refusal";
    ASSERT_EQ(shell("cd '" + folder.string() + "' && " + convert + " 2>/dev/null"), 0) << convert;
    const ToolRun converted = runInfo({"--info", (folder / "out.wav").string()});
    EXPECT_EQ(converted.exitCode, 0) << c.sox << ": " << convert << "\n" << converted.out;
  }
}

TEST(Conversion, AFileRefusedForAFaultInItGetsNone) {
  const InfoFiles files;
  const ToolRun run = runInfo({"--info", "--json", files.refused, files.cut + ".missing"});
  for (const nlohmann::json& told : nlohmann::json::parse(run.out)) {
    EXPECT_FALSE(told.contains("convert")) << told;
  }
}

// The loader's own words for a library of the other word size are "wrong ELF class".
TEST(Conversion, ALibraryOfAnotherWordSizeIsToldSo) {
  const int other = sizeof(void*) == 8 ? 32 : 64;
  std::vector<uint8_t> elf(64, 0);
  const uint8_t head[] = {0x7F, 'E', 'L', 'F', uint8_t(other == 32 ? 1 : 2), 1, 1};
  std::copy(std::begin(head), std::end(head), elf.begin());
  const std::string path = writtenBytes(testPath("other-word-size.so"), elf);
  const std::string told = "a " + std::to_string(other) + "-bit library; this tool is " +
                           std::to_string(sizeof(void*) * 8) + "-bit";
  EXPECT_EQ(libraryProblem(path), "is not a module library the tool can load (" + told + ")");
  bool loaded = true;
  EXPECT_NE(versionText(path, loaded).find(path + ": " + told + ")"), std::string::npos);
  EXPECT_FALSE(loaded);
}

}  // namespace
