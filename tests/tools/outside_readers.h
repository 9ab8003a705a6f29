// Other programs' readings of a WAVE file, for checking what the tool writes against readers
// it has no part in: libsndfile, sox and soxi, ffmpeg and ffprobe, and Python's wave module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Reading {
  std::string reader;
  bool ran = false;       // false: the reader failed or refused the file
  std::string warnings;   // what it said beyond the samples: empty for a clean file
  bool hasSamples = false;  // whether it handed back the samples
  std::string samples;      // the data as it read it, in the file's own encoding
  int64_t frames = -1;      // as it counts them; -1 where it gives no count
};

// How a reader is to take the file: from its path, or from a pipe (the way a stream written
// to standard output reaches it; libsndfile and ffprobe read the path all the same), and
// whether to hand back the samples or only read them to the end.
struct ReadAs {
  bool pipe = false;
  bool samples = true;
};

// Every reader that takes the format (Python's wave reads only integer PCM in RIFF), on the
// file at `path`, whose samples are `bits` wide (32 for float).
std::vector<Reading> readEverywhere(const std::string& path, int bits, bool rf64, ReadAs as);
