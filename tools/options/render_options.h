// What quorrel-render is asked to do, read from its command line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "sample_format.h"
#include "timeline.h"

struct RenderOptions {
  std::string input;
  std::string output;
  std::string csv;
  std::string plot;
  std::string module;                    // empty: the library beside the tool
  std::map<std::string, int32_t> lists;  // pin name -> choice position, for those given
  // pin name -> timeline, for those given or defaulted
  std::map<std::string, InputTimeline> inputs;
  int32_t sampleRate = 44100;
  int32_t blockSize = 1024;
  std::optional<double> duration;  // seconds; without it, the input file's length
  SampleFormat format = SampleFormat::Float;
  int32_t csvEvery = 1;
};

struct ParseOutcome {
  std::optional<RenderOptions> options;  // empty when the tool is to exit
  int exitCode = 0;                      // for that exit, as exitCodeAfter gives it
};

// Help goes to out, errors to err.
ParseOutcome parseRenderOptions(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err);
