/*
 * Turns the bytes of one fuzz input into a setup, block steps and a file section, and cuts each
 * block into process calls. parseScript runs a single ByteSource through the setup and then the
 * steps, so the order of the reads is the input format. The setup comes first because its block
 * size and block count govern the steps. The call lists depend only on the parsed setup and step,
 * so an input replays the same way.
 */
#include "fuzz_script.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kDenormal = std::numeric_limits<float>::denorm_min();

// A byte selects an entry modulo the table's length, so adding or moving entries changes what
// stored inputs mean. Entry 0 is what an input that has run out gets.
const float kSampleRates[] = {44100.0f, 48000.0f, 8000.0f,   192000.0f, 0.0f, -44100.0f,
                              kNaN,     1e-30f,   kDenormal, kInf,      1.0f, 3e38f};

// Signal values: the ordinary range of each input and everything a broken patch can send.
const float kValues[] = {0.0f,  0.5f,   1.0f,      0.25f,      0.75f, 0.1f, -0.5f,
                         -1.0f, 2.0f,   0.999f,    5e-4f,      kNaN,  kInf, -kInf,
                         1e30f, -1e30f, kDenormal, -kDenormal, 0.55f, 0.4f};

const int16_t kListValues[] = {0, 1, -1, 2, 0x7FFF, -0x8000};

const int32_t kStatuses[] = {0, 1, 2, 3};

const FileChoice kFiles[] = {FileChoice::kWave, FileChoice::kMissing, FileChoice::kFolder,
                             FileChoice::kWave};

// Most blocks leave the file alone.
const FileChange kChanges[] = {FileChange::kNone,     FileChange::kNone, FileChange::kNone,
                               FileChange::kNone,     FileChange::kTruncate, FileChange::kGrow,
                               FileChange::kRewrite, FileChange::kReplace};

template <typename T, size_t N>
T pick(const T (&table)[N], unsigned byte) {
  return table[byte % N];
}

// Reads bytes in order; past the end every byte is 0.
class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned take() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned take16() {
    // A statement of its own, because the operands of | have no fixed order and both calls advance
    // at_.
    const unsigned low = take();
    return low | (take() << 8);
  }
  size_t consumed() const { return at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Flag bits of the setup's last byte.
enum SetupFlag : unsigned {
  kHonoursSleep = 1,
  kFlushesDenormals = 2,
  kTwinCutsAtRandom = 4,
  kTrapsFpExceptions = 8,
  kMadeFile = 16,
};

HostSetup takeSetup(ByteSource& in) {
  HostSetup setup{};
  setup.blockSize = 1 + static_cast<int32_t>(in.take16() % kMaxBlockSize);
  setup.sampleRate = pick(kSampleRates, in.take());
  setup.blocks = 1 + static_cast<int32_t>(in.take() % kMaxBlocks);
  for (int16_t& list : setup.lists) list = pick(kListValues, in.take());
  const unsigned flags = in.take();
  setup.honoursSleep = flags & kHonoursSleep;
  setup.flushesDenormals = flags & kFlushesDenormals;
  setup.twinCutsAtRandom = flags & kTwinCutsAtRandom;
  setup.trapsFpExceptions = flags & kTrapsFpExceptions;
  setup.madeFile = flags & kMadeFile;
  const int32_t samples = setup.twinCutsAtRandom ? kMaxSamplesInCuts : kMaxSamplesOneByOne;
  // The cap on samples overrides the count read: blocks of 4096 get at most 8192 / 4096 = 2 steps
  // one by one, or 8 with random cuts. The final count also decides where the file section begins.
  setup.blocks = std::max(1, std::min(setup.blocks, samples / setup.blockSize));
  return setup;
}

InputSignal takeInput(ByteSource& in) {
  const unsigned first = in.take();
  // One byte gives shape and start value: 200 is shape 200 % 3 = 2, a ramp, from entry 66 % 20 =
  // 6, which is -0.5.
  return {static_cast<Shape>(first % 3), pick(kValues, first / 3), pick(kValues, in.take())};
}

// Bits of a step's action byte; the two above them count the nested loads.
enum StepAction : unsigned { kSendsStatus = 1, kChangesList = 2, kReloads = 4, kSplits = 8 };
constexpr unsigned kNestingShift = 4;
constexpr unsigned kNestingBits = 3;

BlockStep takeStep(ByteSource& in, int32_t blockSize) {
  BlockStep step{};
  for (InputSignal& input : step.inputs) input = takeInput(in);
  // These bytes are taken whatever the action bits say, so each step has the same length and
  // flipping a bit shifts nothing after it.
  const unsigned actions = in.take();
  const unsigned argument = in.take();
  const unsigned split = in.take();
  const unsigned file = in.take();
  step.amount = static_cast<uint8_t>(in.take());
  step.sendsStatus = actions & kSendsStatus;
  // The argument byte serves both events: 30 means input pin 6 with status 2, and also list 0 with
  // value entry 6 % 6 = 0.
  step.statusInput = static_cast<int32_t>(argument % kInputPins);
  step.status = pick(kStatuses, argument / kInputPins);
  step.changesList = actions & kChangesList;
  step.list = static_cast<int32_t>(argument % kListPins);
  step.listValue = pick(kListValues, argument / kListPins);
  step.reloads = actions & kReloads;
  step.file = pick(kFiles, file);
  step.nestedLoads = static_cast<int32_t>((actions >> kNestingShift) & kNestingBits);
  step.nestedFile = pick(kFiles, file >> 2);
  step.change = pick(kChanges, file >> 4);
  // The split lies in 1 to blockSize - 1, so neither call is empty; a block of one sample would
  // make the modulus zero.
  if ((actions & kSplits) && blockSize > 1)
    step.splitAt = 1 + static_cast<int32_t>(split % (blockSize - 1));
  step.twinSeed = argument << 8 | split;
  return step;
}

}  // namespace

FuzzScript parseScript(const uint8_t* data, size_t size) {
  ByteSource in(data, size);
  FuzzScript script{takeSetup(in), {}, nullptr, 0};
  for (int32_t i = 0; i < script.setup.blocks; ++i) {
    script.steps.push_back(takeStep(in, script.setup.blockSize));
  }
  const size_t used = in.consumed();
  // Points into the caller's bytes, which must outlive the script.
  script.file = data + used;
  script.fileBytes = size - used;
  return script;
}

std::vector<int32_t> hostCalls(const BlockStep& step, int32_t blockSize) {
  if (step.splitAt == 0) return {blockSize};
  return {step.splitAt, blockSize - step.splitAt};
}

// Random lengths spread over every scale: a power of two drawn first, then a length below it,
// so short calls come often and a call of half the block now and then.
std::vector<int32_t> twinCalls(const HostSetup& setup, const BlockStep& step) {
  if (!setup.twinCutsAtRandom) return std::vector<int32_t>(static_cast<size_t>(setup.blockSize), 1);
  // Plus one, since this generator treats seed 0 as seed 1 and both would cut alike.
  std::minstd_rand random(step.twinSeed + 1);
  std::vector<int32_t> calls;
  for (int32_t left = setup.blockSize; left > 0;) {
    const auto scale = int32_t{1} << (random() % 13);
    const int32_t count = std::min(left, 1 + static_cast<int32_t>(random() % scale));
    calls.push_back(count);
    left -= count;
  }
  return calls;
}
