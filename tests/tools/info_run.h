// Runs quorrel-render --info in-process, as the Linux and the Windows tool alike do, and
// the files and the reading of its lines that its tests share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_wav.h"

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// args after the program's name, --info among them.
ToolRun runInfo(const std::vector<std::string>& args);

// The verdict lines alone, without the indented lines of loop and levels under them.
std::string verdicts(const std::string& out);

std::vector<std::string> linesOf(const std::string& out);

std::string writtenBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct InfoFiles {
  std::string looped = loopedRamp(2205, 100, 2000, 22050).writeTo(testPath("info-looped.wav"));
  std::string mono = rampWav(44100, 1, 24).writeTo(testPath("info-mono.wav"));
  std::string cut = [] {
    std::vector<uint8_t> bytes = rampWav(100).bytes();
    bytes.resize(bytes.size() - 200);
    return writtenBytes(testPath("info-cut.wav"), bytes);
  }();
  std::string refused = rampWav(1).writeTo(testPath("info-one-frame.wav"));
};
