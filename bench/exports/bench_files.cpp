/*
 * Writes the benchmark's WAVE files into one folder and builds their paths. prepare has to run
 * before a path is asked for, since it sets the folder they start from. It has sox write the
 * missing base files first, because the two load files take their header from the 16-bit stereo
 * one; instanceFile adds its links later, on demand. The chunk walk also tells the floor player
 * where samples start.
 */
#include "bench_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "byte_order.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

// FileKind's value is the index into this table and into kBaseNames, so both keep the enum's
// order.
constexpr FileFormat kFormats[] = {
    {"16-bit stereo", 2, 2}, {"24-bit stereo", 2, 3}, {"16-bit mono", 1, 2}};
constexpr const char* kBaseNames[] = {"stereo16", "stereo24", "mono16"};
constexpr int64_t kSmallBytes = int64_t{1} << 20;
constexpr int64_t kLargeBytes = int64_t{1} << 30;

std::string baseFile(const std::string& folder, FileKind kind) {
  return folder + "/" + kBaseNames[static_cast<int>(kind)] + ".wav";
}

// Two sweeps, so no two frames nearby are alike and nothing in the file is silent.
bool writeWithSox(const std::string& path, FileKind kind) {
  const FileFormat& format = formatOf(kind);
  const std::string command = "sox -D -n -r " + std::to_string(kFileRate) + " -b " +
                              std::to_string(8 * format.sampleBytes) + " -c " +
                              std::to_string(format.channels) + " '" + path + "' synth " +
                              std::to_string(kFileSeconds) +
                              " sine 200-6000 sine 300-9000 gain -3 2>&1";
  if (std::system(command.c_str()) != 0 || !fs::exists(path)) {
    std::fprintf(stderr, "bench: could not write %s with sox\n", path.c_str());
    return false;
  }
  return true;
}

// Lowest byte first, as WAVE sizes are stored: 1048568, or 0xFFFF8, becomes F8 FF 0F 00.
void storeLe32(std::vector<char>& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
}

// The 16-bit stereo file's header with its sizes stretched to `bytes`, and the file made
// that long; what lies past the real samples reads as zeros and takes no disk.
bool writeStretched(const std::string& from, const std::string& to, int64_t bytes) {
  std::ifstream in(from, std::ios::binary);
  std::vector<char> head((std::istreambuf_iterator<char>(in)), {});
  const int64_t data = dataChunkAt(reinterpret_cast<const uint8_t*>(head.data()), head.size());
  if (data < 0) return false;
  const auto dataAt = static_cast<size_t>(data);
  const size_t headerBytes = dataAt + 8;
  head.resize(headerBytes);
  // The first size leaves out the 8 bytes up to its own end, the second everything up to the first
  // sample: with a 44-byte header, 1 MiB gives 1048568 and 1048532.
  storeLe32(head, 4, static_cast<uint32_t>(bytes - 8));
  storeLe32(head, dataAt + 4, static_cast<uint32_t>(bytes - static_cast<int64_t>(headerBytes)));
  {
    // The inner scope closes the stream, so the header has left its buffer before the file is
    // lengthened.
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  std::error_code error;
  fs::resize_file(to, static_cast<uintmax_t>(bytes), error);
  return !error;
}

}  // namespace

const FileFormat& formatOf(FileKind kind) { return kFormats[static_cast<int>(kind)]; }

// A file that is already there is kept on its name alone, so after a change to kFormats or
// kFileSeconds the old ones have to be deleted by hand.
bool BenchFiles::prepare(const std::string& folder) {
  folder_ = folder;
  fs::create_directories(folder);
  for (FileKind kind : {FileKind::kStereo16, FileKind::kStereo24, FileKind::kMono16}) {
    const std::string path = baseFile(folder, kind);
    if (!fs::exists(path) && !writeWithSox(path, kind)) return false;
  }
  const std::string stereo = baseFile(folder, FileKind::kStereo16);
  if (!fs::exists(smallFile()) && !writeStretched(stereo, smallFile(), kSmallBytes)) return false;
  if (!fs::exists(largeFile()) && !writeStretched(stereo, largeFile(), kLargeBytes)) return false;
  return true;
}

std::string BenchFiles::instanceFile(FileKind kind, int32_t instance) const {
  std::string path =
      folder_ + "/" + kBaseNames[static_cast<int>(kind)] + "-" + std::to_string(instance) + ".wav";
  if (!fs::exists(path)) fs::create_hard_link(baseFile(folder_, kind), path);
  return path;
}

std::string BenchFiles::smallFile() const { return folder_ + "/load-1MiB.wav"; }
std::string BenchFiles::largeFile() const { return folder_ + "/load-1GiB.wav"; }

int64_t dataChunkAt(const uint8_t* head, size_t size) {
  size_t at = 12;  // past RIFF, its size and WAVE
  // Each step needs the 8 bytes of a chunk's name and length inside size. A 16-byte chunk at 12
  // leads to 12 + 8 + 16 = 36. The result is the chunk's header, so samples start 8 bytes further
  // on.
  while (at + 8 <= size) {
    if (std::memcmp(head + at, "data", 4) == 0) return static_cast<int64_t>(at);
    const uint32_t length = loadLe32(head + at + 4);
    at += 8 + size_t{length} + (length & 1);  // a chunk of odd length has a pad byte
  }
  return -1;
}

BenchFiles& benchFiles() {
  static BenchFiles files;
  return files;
}

}  // namespace bench
