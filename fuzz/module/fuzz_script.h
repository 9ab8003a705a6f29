// What one fuzz input asks the host to do: how it sets the instance up, what it feeds and
// sends block by block, how the file changes between blocks, and the WAVE file it offers.
// Every byte string is a valid script; where the input runs out, the rest reads as zeros.
//
// Layout: the setup (kSetupBytes), then one step of kStepBytes per block, then the file: its
// bytes as they stand or, where the setup says so, the parameters of a made file
// (kMadeFileBytes, made_wave.h), which a few bytes make as long as a file gets here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kMaxBlockSize = 4096;
constexpr int32_t kMaxBlocks = 64;
// Samples an input plays in all, blocks beyond them cut off. The twin's calls of one sample
// each cost a call apiece, so inputs that play it so get fewer; past these counts the corpus
// gains no coverage, and a made file is played through many refills well within them.
constexpr int32_t kMaxSamplesInCuts = 32768;
constexpr int32_t kMaxSamplesOneByOne = 8192;
constexpr int kAudioInputs = 6;  // Gate, Rewind, File Pos, Start Adj, End Adj, Pitch
constexpr int kListPins = 5;     // Direction, Repeat, Use File Loop, Rewind Mode, Gate Mode
// Every input pin a status event may name: the audio inputs, the file pin and the lists.
constexpr int kInputPins = kAudioInputs + 1 + kListPins;
constexpr size_t kSetupBytes = 4 + kListPins + 1;
constexpr size_t kStepBytes = 2 * kAudioInputs + 5;
constexpr size_t kMadeFileBytes = 12;

struct HostSetup {
  int32_t blockSize;  // 1 to kMaxBlockSize
  float sampleRate;   // 0, negative, not a number and tiny ones included
  int32_t blocks;     // 1 to kMaxBlocks, and no more samples in all than the twin's cap
  int16_t lists[kListPins];
  bool honoursSleep;      // a sleeping instance gets no process calls until the next event
  bool flushesDenormals;  // the host runs with SSE flush-to-zero and denormals-are-zero
  // The twin plays every block in calls of random lengths, else in calls of one sample.
  bool twinCutsAtRandom;
  // Every call into the module runs with the floating-point exceptions a host can unmask
  // unmasked, and must give that state back exactly, flags included.
  bool trapsFpExceptions;
  bool madeFile;  // the file section holds the parameters of a made file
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

// What happens to the input's file, under the instances that hold it open, before a block.
enum class FileChange {
  kNone,
  kTruncate,  // cut to `amount` 256ths of its length
  kGrow,      // lengthened by bytes that may or may not continue its frames
  kRewrite,   // bytes from `amount` 256ths on overwritten in place
  kReplace,   // the file as the input first gave it, written anew under its name
};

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
  // From inside each path request of the reload, up to this depth, the host sends another
  // status event on the file pin, naming nestedFile, as the interface allows.
  int32_t nestedLoads;
  FileChoice nestedFile;
  FileChange change;
  uint8_t amount;
  int32_t splitAt;  // 0: the block in one process call; else the first call's sample count
  uint32_t twinSeed;  // where the twin cuts the block, when it cuts at random
};

struct FuzzScript {
  HostSetup setup;
  std::vector<BlockStep> steps;
  const uint8_t* file;  // the file section: the file's bytes, or a made file's parameters
  size_t fileBytes;
};

FuzzScript parseScript(const uint8_t* data, size_t size);

// The sample counts of the process calls that play one block, in order, summing to the
// block size: the host's one or two calls, and the twin's many.
std::vector<int32_t> hostCalls(const BlockStep& step, int32_t blockSize);
std::vector<int32_t> twinCalls(const HostSetup& setup, const BlockStep& step);
