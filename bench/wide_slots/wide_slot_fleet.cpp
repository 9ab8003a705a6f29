// A fleet of instances that all play one file whose frames sit in 65,534-byte slots (20 mono
// 16-bit frames, 1.3 MB), driven through the host stand-in as a 32-bit host would: how many
// sound in their first block, how long that first round of loads and blocks takes, and the
// address space and resident memory the process reached.
//   quorrel_wide_slot_fleet --folder DIR [--instances N] [--library PATH]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host_instance.h"
#include "wav_builder.h"

namespace {

constexpr int kFrames = 20;
constexpr int kBlockAlign = 65534;
constexpr int kBlock = 64;

// Each frame's sample in its slot's first two bytes, the rest of the slot filled with 0x55.
bool writeWideFile(const std::string& path) {
  Bytes body(static_cast<size_t>(kFrames) * kBlockAlign, 0x55);
  for (int k = 0; k < kFrames; ++k) {
    const auto sample = static_cast<uint32_t>(1000 + 500 * k);
    body[static_cast<size_t>(k) * kBlockAlign] = static_cast<uint8_t>(sample);
    body[static_cast<size_t>(k) * kBlockAlign + 1] = static_cast<uint8_t>(sample >> 8);
  }
  const Bytes file = WavBuilder()
                         .chunk("fmt ", WavBuilder::pcmFormat(1, 16, 44100, kBlockAlign))
                         .data(body)
                         .sized();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

// A line of /proc/self/status, such as VmPeak, in KiB.
long statusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

bool sounds(const HostInstance& host, int32_t outLeft) {
  const float* out = host.blockOutput(outLeft);
  for (int k = 0; k < kBlock; ++k) {
    if (out[k] != 0.0f) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string libraryPath = QUORREL_LIBRARY_PATH;
  int instances = 1000;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::strcmp(argv[k], "--folder") == 0) folder = argv[k + 1];
    if (std::strcmp(argv[k], "--instances") == 0) instances = std::atoi(argv[k + 1]);
    if (std::strcmp(argv[k], "--library") == 0) libraryPath = argv[k + 1];
  }
  if (folder.empty() || instances <= 0) {
    std::fprintf(stderr,
                 "usage: quorrel_wide_slot_fleet --folder DIR [--instances N] [--library PATH]\n");
    return 2;
  }
  const std::string path = folder + "/wide_slots_65534.wav";
  if (!writeWideFile(path)) return 1;
  std::string error;
  std::shared_ptr<ModuleLibrary> library = ModuleLibrary::load(libraryPath, error);
  if (library == nullptr) {
    std::fprintf(stderr, "fleet: %s\n", error.c_str());
    return 1;
  }
  HostSettings settings;
  settings.blockSize = kBlock;
  std::vector<std::unique_ptr<HostInstance>> fleet;
  for (int k = 0; k < instances; ++k) {
    fleet.push_back(HostInstance::create(library, settings, error));
    if (fleet.back() == nullptr) {
      std::fprintf(stderr, "fleet: instance %d: %s\n", k, error.c_str());
      return 1;
    }
    HostInstance& host = *fleet.back();
    host.setInputSignal(host.findPin("Gate", PIN_INPUT), {1.0f});
    host.setControl(host.findPin("Wave File in", PIN_INPUT), path, 0);
  }
  const int32_t outLeft = fleet.front()->findPin("Output L", PIN_OUTPUT);
  const auto start = std::chrono::steady_clock::now();
  for (auto& host : fleet) host->render(kBlock);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int sounding = 0;
  for (const auto& host : fleet) sounding += sounds(*host, outLeft) ? 1 : 0;
  std::printf(
      "%d of %d instances sound in their first block; first round (load and one block of %d) %.1f "
      "ms\n",
      sounding, instances, kBlock, ms);
  std::printf("address space at its peak %ld KiB (VmPeak), resident at its peak %ld KiB (VmHWM)\n",
              statusKib("VmPeak"), statusKib("VmHWM"));
  return 0;
}
