// What wide slots cost block by block, through the library's exports as a host drives it: a
// stereo 16-bit file of --frames frames (4096) in slots of 4, 1,024, 1,026 and 65,534 bytes, played
// under Repeat over the whole file (a looped file pays its refills for ever) at the recorded
// pitch and four octaves up, in blocks of 256 at 44.1 kHz. For each case: one instance's
// worst and mean block over --blocks blocks, and the blocks over the time a block of 256
// lasts; then --instances instances, each from its own point of the file, one block each per
// round: the first round, and the worst and mean of the --rounds rounds after it. Times are
// the calling thread's CPU time, system calls included, so that other work on a shared
// machine weighs on them less than on wall time; the worst figures are the point, so nothing
// is averaged away. Run it against any build of the library to compare them.
//   quorrel_wide_slot_blocks --folder DIR [--library PATH] [--frames N] [--blocks N]
//                            [--instances N] [--rounds N] [--slots 4,1024,...]
//                            [--pitches 0.5,0.9]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio_pins.h"
#include "bare_host.h"
#include "module_library.h"
#include "wav_builder.h"

namespace {

constexpr int32_t kBlock = 256;
constexpr float kHostRate = 44100.0f;
constexpr double kBlockMs = 1000.0 * kBlock / kHostRate;  // 5.8 ms of audio
constexpr int32_t kMostPins = 64;

// Frame k's left sample at the start of its slot and its right one half a slot on, as a
// stereo frame whose block align says `slot` lays them; the padding reads 0x55.
bool writeWideFile(const std::string& path, int32_t frames, int32_t slot) {
  Bytes body(static_cast<size_t>(frames) * static_cast<size_t>(slot), 0x55);
  for (int32_t k = 0; k < frames; ++k) {
    const size_t at = static_cast<size_t>(k) * static_cast<size_t>(slot);
    const auto left = static_cast<uint16_t>(1000 + 7 * k);
    const auto right = static_cast<uint16_t>(-left);
    body[at] = static_cast<uint8_t>(left);
    body[at + 1] = static_cast<uint8_t>(left >> 8);
    body[at + slot / 2] = static_cast<uint8_t>(right);
    body[at + slot / 2 + 1] = static_cast<uint8_t>(right >> 8);
  }
  const Bytes file =
      WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, slot)).data(body).sized();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

using bench::kAudioPinCount;
using bench::kAudioPins;
using bench::kInputs;

// One instance with steady inputs: the gate on, the whole file as the range under Repeat,
// File Pos at its own point of the file (a jump there on the first sample) and the pitch.
class Player : private HostAnswers {
 public:
  bool start(const ModuleLibrary& library, const std::string& path, float filePos, float pitch) {
    path_ = path;
    const float inputs[kInputs] = {1.0f, 0.0f, filePos, 0.0f, 1.0f, pitch};
    buffers_.assign(static_cast<size_t>(kAudioPinCount) * kBlock, 0.0f);
    for (int32_t k = 0; k < kInputs; ++k) {
      std::fill_n(buffers_.begin() + static_cast<ptrdiff_t>(k) * kBlock, kBlock, inputs[k]);
    }
    host_.reservePins(kMostPins);
    if (host_.make(library.makeModule(), 0) != BareHost::Made::kInstance) return false;
    host_.dispatch(MOD_SET_SAMPLE_RATE, 0, 0, nullptr, kHostRate);
    host_.dispatch(MOD_SET_BLOCK_SIZE, 0, kBlock);
    host_.learnPins(kMostPins);
    for (int32_t k = 0; k < kAudioPinCount; ++k) {
      float* const address = buffers_.data() + static_cast<ptrdiff_t>(k) * kBlock;
      const int32_t pin = host_.findPin(kAudioPins[k].name, kAudioPins[k].direction, DT_AUDIO);
      if (!host_.setVariable(pin, address)) return false;
    }
    const int32_t repeat = host_.findPin("Repeat", PIN_INPUT, DT_ENUM);
    const int32_t file = host_.findPin("Wave File in", PIN_INPUT, DT_TEXT);
    if (!host_.setVariable(repeat, int16_t{1}) || !host_.setVariable(file, path_.c_str())) {
      return false;
    }
    host_.dispatch(MOD_OPEN);
    host_.sendStatus(file, STREAM_ONE_OFF);
    host_.sendStatus(host_.findPin("Gate", PIN_INPUT, DT_AUDIO), STREAM_RUN);
    return true;
  }
  void process() const { host_.process(0, kBlock); }
  bool sounds() const {
    const float* left = buffers_.data() + static_cast<ptrdiff_t>(kInputs) * kBlock;
    return std::any_of(left, left + kBlock, [](float v) { return v != 0.0f; });
  }

 private:
  intptr_t answer(const HostRecord*, int32_t opcode, int32_t, int32_t value, intptr_t pointer,
                  float) override {
    if (opcode == HOST_GET_PIN_COUNT) return static_cast<intptr_t>(host_.pins().size());
    if (opcode == HOST_RESOLVE_FILENAME && pointer != 0 && value > 0) {
      const size_t length = std::min(static_cast<size_t>(value) - 1, path_.size());
      std::memcpy(reinterpret_cast<char*>(pointer), path_.data(), length);
      reinterpret_cast<char*>(pointer)[length] = '\0';
      return 1;
    }
    return 0;
  }

  std::string path_;
  std::vector<float> buffers_;
  BareHost host_{*this};  // last, so that the instance is closed before the rest goes
};

double threadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Figures {
  double worst = 0.0;
  double total = 0.0;
  int count = 0;
  int over = 0;  // longer than the audio a block holds
  void add(double ms) {
    worst = std::max(worst, ms);
    total += ms;
    ++count;
    over += ms > kBlockMs ? 1 : 0;
  }
  double mean() const { return count > 0 ? total / count : 0.0; }
};

template <typename T>
std::vector<T> listOf(const char* text) {
  std::vector<T> values;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    values.push_back(static_cast<T>(std::atof(item.c_str())));
  return values;
}

struct Options {
  std::string folder;
  std::string library = QUORREL_LIBRARY_PATH;
  int frames = 4096;
  int blocks = 400;
  int instances = 1000;
  int rounds = 8;
  std::vector<int32_t> slots{4, 1024, 1026, 65534};
  std::vector<float> pitches{0.5f, 0.9f};
};

bool parse(int argc, char** argv, Options& o) {
  const struct {
    const char* flag;
    int* value;
  } counts[] = {
      {"--frames", &o.frames},
      {"--blocks", &o.blocks},
      {"--instances", &o.instances},
      {"--rounds", &o.rounds},
  };
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string flag = argv[k];
    const char* value = argv[k + 1];
    const auto count = std::find_if(std::begin(counts), std::end(counts),
                                    [&](const auto& c) { return flag == c.flag; });
    if (count != std::end(counts)) {
      *count->value = std::atoi(value);
    } else if (flag == "--folder") {
      o.folder = value;
    } else if (flag == "--library") {
      o.library = value;
    } else if (flag == "--slots") {
      o.slots = listOf<int32_t>(value);
    } else if (flag == "--pitches") {
      o.pitches = listOf<float>(value);
    } else {
      return false;
    }
  }
  return !o.folder.empty() && o.frames >= 2 && o.blocks >= 0 && o.instances >= 0 && o.rounds >= 0;
}

// One instance from the start of the file: its blocks one after another.
bool oneInstance(const ModuleLibrary& library, const std::string& path, float pitch, int blocks,
                 Figures& figures) {
  Player player;
  if (!player.start(library, path, 0.0f, pitch)) return false;
  bool sounded = false;
  for (int k = 0; k < blocks; ++k) {
    const double start = threadMs();
    player.process();
    figures.add(threadMs() - start);
    sounded = sounded || player.sounds();
  }
  return sounded || blocks == 0;
}

// A fleet, each instance at its own point of the file, one block each per round.
bool fleetRounds(const ModuleLibrary& library, const std::string& path, float pitch, int instances,
                 int rounds, double& first, Figures& later) {
  std::vector<std::unique_ptr<Player>> fleet;
  for (int k = 0; k < instances; ++k) {
    fleet.push_back(std::make_unique<Player>());
    if (!fleet.back()->start(library, path, static_cast<float>(k) / instances, pitch)) return false;
  }
  for (int round = 0; round <= rounds; ++round) {
    const double start = threadMs();
    for (const auto& player : fleet) player->process();
    const double ms = threadMs() - start;
    if (round == 0) {
      first = ms;
    } else {
      later.add(ms);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: quorrel_wide_slot_blocks --folder DIR [--library PATH] [--frames N] [--blocks N] "
        "[--instances N] [--rounds N] [--slots 4,1024,...] [--pitches 0.5,0.9]\n");
    return 2;
  }
  std::string error;
  const std::shared_ptr<ModuleLibrary> library = ModuleLibrary::load(o.library, error);
  if (library == nullptr) {
    std::fprintf(stderr, "wide slot blocks: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "%s\nfiles of %d frames; blocks of %d at %.0f Hz (%.2f ms of audio); %d blocks of one "
      "instance; %d instances, %d rounds after the first\n\n",
      o.library.c_str(), o.frames, kBlock, kHostRate, kBlockMs, o.blocks, o.instances, o.rounds);
  std::printf(
      "| slot | pitch | worst block | mean block | blocks over %.2f ms | first round | "
      "worst round | mean round |\n|---|---|---|---|---|---|---|---|\n",
      kBlockMs);
  for (const int32_t slot : o.slots) {
    const std::string path = o.folder + "/wide_slots_" + std::to_string(slot) + ".wav";
    if (!writeWideFile(path, o.frames, slot)) {
      std::fprintf(stderr, "wide slot blocks: cannot write %s\n", path.c_str());
      return 1;
    }
    for (const float pitch : o.pitches) {
      Figures blocks;
      Figures rounds;
      double first = 0.0;
      if (!oneInstance(*library, path, pitch, o.blocks, blocks) ||
          !fleetRounds(*library, path, pitch, o.instances, o.rounds, first, rounds)) {
        std::fprintf(stderr,
                     "wide slot blocks: slot %d, pitch %.2f: an instance would not "
                     "start or never sounded\n",
                     slot, pitch);
        return 1;
      }
      std::printf(
          "| %d | %+.0f oct | %.3f ms | %.3f ms | %d of %d | %.1f ms | %.1f ms | %.1f ms |\n", slot,
          (pitch - 0.5f) * 10.0f, blocks.worst, blocks.mean(), blocks.over, blocks.count, first,
          rounds.worst, rounds.mean());
      std::fflush(stdout);
    }
    std::remove(path.c_str());
  }
  return 0;
}
