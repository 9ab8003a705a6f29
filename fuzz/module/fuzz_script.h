// What one fuzz input asks the host to do: how it sets the instance up, what it feeds and
// sends block by block, and the WAVE file it offers. Every byte string is a valid script;
// where the input runs out, the rest reads as zeros and the file is empty.
//
// Layout: the setup (kSetupBytes), then one step of kStepBytes per block, then the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kMaxBlockSize = 4096;
constexpr int32_t kMaxBlocks = 64;
// Blocks beyond this many samples in all add time to an input and no new behaviour.
constexpr int32_t kMaxSamples = 65536;
constexpr int kAudioInputs = 6;  // Gate, Rewind, File Pos, Start Adj, End Adj, Pitch
constexpr int kListPins = 5;     // Direction, Repeat, Use File Loop, Rewind Mode, Gate Mode
// Every input pin a status event may name: the audio inputs, the file pin and the lists.
constexpr int kInputPins = kAudioInputs + 1 + kListPins;
constexpr size_t kSetupBytes = 4 + kListPins + 1;
constexpr size_t kStepBytes = 2 * kAudioInputs + 3;

struct HostSetup {
  int32_t blockSize;  // 1 to kMaxBlockSize
  float sampleRate;   // 0, negative, not a number and tiny ones included
  int32_t blocks;     // 1 to kMaxBlocks, and no more than kMaxSamples in all
  int16_t lists[kListPins];
  bool honoursSleep;      // a sleeping instance gets no process calls until the next event
  bool flushesDenormals;  // the host runs with SSE flush-to-zero and denormals-are-zero
};

enum class Shape { kConstant, kStepped, kRamped };

// One audio input over one block: `from` throughout, `from` then `to` from the middle on,
// or a straight line from `from` to `to`.
struct InputSignal {
  Shape shape;
  float from;
  float to;
};

enum class FileChoice { kWave, kMissing, kFolder };

struct BlockStep {
  InputSignal inputs[kAudioInputs];
  bool sendsStatus;  // a status event on the statusInput-th input pin, in the module's order
  int32_t statusInput;
  int32_t status;
  bool changesList;  // list `list` (as in HostSetup) takes listValue, with a one-off status event
  int32_t list;
  int16_t listValue;
  bool reloads;  // a status event on the file pin, naming `file`
  FileChoice file;
  int32_t splitAt;  // 0: the block in one process call; else the first call's sample count
  // The twin plays the block one sample per call, or, when this is set, in calls of random
  // lengths drawn from twinSeed.
  bool twinSplitsAtRandom;
  uint32_t twinSeed;
};

struct FuzzScript {
  HostSetup setup;
  std::vector<BlockStep> steps;
  const uint8_t* wave;
  size_t waveBytes;
};

FuzzScript parseScript(const uint8_t* data, size_t size);

// The sample counts of the process calls that play one block, in order, summing to the
// block size: the host's one or two calls, and the twin's many.
std::vector<int32_t> hostCalls(const BlockStep& step, int32_t blockSize);
std::vector<int32_t> twinCalls(const BlockStep& step, int32_t blockSize);
