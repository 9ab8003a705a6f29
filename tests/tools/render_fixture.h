// Runs quorrel-render in-process against the real module library, and reads what it
// wrote back with libsndfile.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "info_run.h"

// The library under test is named unless the arguments name one themselves or ask for
// --info, and then the tool's warning that the default length may not follow it is left out
// of err; the tool's standard input holds standardInput.
ToolRun runTool(std::vector<std::string> args, const std::string& standardInput = "");

// The warning line the tool gives where --module names `library` without --duration.
std::string lengthWarning(const std::string& library);

// A path in the tests' temporary folder, with a prefix of this program's own.
std::string scratchPath(const std::string& name);

// A file's bytes; empty when it cannot be read.
std::string contentOf(const std::string& path);

// A file's interleaved samples and its format, as libsndfile reads them.
template <typename Sample>
struct ReadBack {
  SF_INFO info{};
  std::vector<Sample> samples;
};

ReadBack<float> readFloats(const std::string& path);
ReadBack<short> readShorts(const std::string& path);
// Samples in the top bits of an int, as libsndfile reads any integer width.
ReadBack<int> readInts(const std::string& path);
