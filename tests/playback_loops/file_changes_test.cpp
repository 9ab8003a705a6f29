// The file changes under an instance that is playing it, on disk or behind the file seam:
// what the window already holds plays on, what is gone from the file is silence, nothing
// else sounds, and the next good load plays again from the start.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "module_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kFrames = 3000;
constexpr int32_t kBlock = 64;
// Whole blocks, past the file's end.
constexpr int32_t kLength = (kFrames / kBlock + 2) * kBlock;
constexpr size_t kHeaderBytes = 44;
constexpr size_t kFrameBytes = 4;  // 16-bit stereo
// The first block reads frames 0 to 1023 into the window; the change comes after it.
constexpr int32_t kHeld = kWindowFrames;

// The same length, other samples, so that a frame read after a rewrite shows its origin.
TestWav otherRamp() {
  TestWav wav = rampWav(kFrames);
  for (int32_t& sample : wav.samples) sample = -sample - 1;
  return wav;
}

Bytes firstBytes(size_t count) {
  Bytes bytes = rampWav(kFrames).bytes();
  bytes.resize(count);
  return bytes;
}

Bytes grown() {
  Bytes bytes = rampWav(kFrames).bytes();
  const Bytes more = rampWav(1000).bytes();
  bytes.insert(bytes.end(), more.begin() + kHeaderBytes, more.end());
  return bytes;
}

// Rewrites the file where it stands, keeping the file itself, as a writer that truncates,
// overwrites or appends does.
void rewriteInPlace(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::filesystem::resize_file(path, bytes.size());
}

enum class Where { kBoth, kDiskOnly, kMemoryOnly };

struct Change {
  const char* name;
  Where where;
  std::function<Bytes()> contents;  // what the file holds afterwards; unset: see `onDisk`
  std::function<void(const std::string&)> onDisk;
  bool failReads = false;  // every read from now on fails
  int32_t oldUntil;        // frames below this sound as before the change
  int32_t until;           // frames from oldUntil up to this sound the changed contents
};

class FileChanges : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    open();
  }

  void change(const Change& c, platform::MemoryFile* memory) {
    if (memory == nullptr) {
      if (c.contents) rewriteInPlace(host.resolvedPath, c.contents());
      if (c.onDisk) c.onDisk(host.resolvedPath);
      return;
    }
    if (c.contents) memory->bytes() = c.contents();
    if (c.failReads) memory->failReadsFrom(memory->readCalls());
  }

  void playThrough(const Change& c, bool inMemory) {
    const TestWav wav = rampWav(kFrames);
    load(wav);
    const ReferenceFrames before = frames;
    const ReferenceFrames after = referenceFramesOf(writeWav(otherRamp(), "other"));
    platform::MemoryFile* memory = inMemory ? readFromMemory(wav) : nullptr;
    stream(false);
    connect(kLength);
    run(0, kBlock);
    change(c, memory);
    for (int32_t from = kBlock; from < kLength; from += kBlock) run(from, kBlock);
    for (int32_t k = 0; k < kLength; ++k) {
      const auto frame = static_cast<size_t>(k);
      if (k < c.oldUntil) {
        expectFrameAt(outputs, k, before.left[frame], before.right[frame]);
      } else if (k < c.until) {
        expectFrameAt(outputs, k, after.left[frame], after.right[frame]);
      } else {
        expectFrameAt(outputs, k, 0.0f, 0.0f);
      }
    }
  }

  void playsAgainAfterTheNextGoodLoad() {
    load(rampWav(kFrames));
    connect(kFrames);
    runAll();
    for (int32_t k = 0; k < kFrames; ++k) {
      expectFrameAt(outputs, k, frames.left[static_cast<size_t>(k)],
                    frames.right[static_cast<size_t>(k)]);
    }
  }
};

TEST_F(FileChanges, WhileAFilePlaysOnlyWhatItStillHoldsSoundsAndTheNextLoadPlaysAgain) {
  const Change changes[] = {
      {"truncated inside the data",
       Where::kBoth,
       [] { return firstBytes(kHeaderBytes + 2000 * kFrameBytes); },
       {},
       false,
       2000,
       2000},
      {"truncated inside what the window holds",
       Where::kBoth,
       [] { return firstBytes(kHeaderBytes + 500 * kFrameBytes); },
       {},
       false,
       kHeld,
       kHeld},
      {"truncated to its header",
       Where::kBoth,
       [] { return firstBytes(kHeaderBytes); },
       {},
       false,
       kHeld,
       kHeld},
      {"truncated to nothing", Where::kBoth, [] { return Bytes(); }, {}, false, kHeld, kHeld},
      {"rewritten in place",
       Where::kBoth,
       [] { return otherRamp().bytes(); },
       {},
       false,
       kHeld,
       kFrames},
      // The frame count is the one taken at the load.
      {"grown", Where::kBoth, grown, {}, false, kFrames, kFrames},
      // The open file is the old one; where the system refuses the rename or the removal of
      // an open file, it is the old one too.
      {"replaced by another file",
       Where::kDiskOnly,
       {},
       [this](const std::string& path) {
         const std::string replacement = writeWav(otherRamp(), "replacement");
         std::error_code ignored;
         std::filesystem::rename(replacement, path, ignored);
         std::filesystem::remove(replacement, ignored);
       },
       false,
       kFrames,
       kFrames},
      {"deleted",
       Where::kDiskOnly,
       {},
       [](const std::string& path) {
         std::error_code ignored;
         std::filesystem::remove(path, ignored);
       },
       false,
       kFrames,
       kFrames},
      {"failing every read from now on", Where::kMemoryOnly, {}, {}, true, kHeld, kHeld},
  };
  for (const Change& c : changes) {
    for (const bool inMemory : {false, true}) {
      if (c.where == (inMemory ? Where::kDiskOnly : Where::kMemoryOnly)) continue;
      SCOPED_TRACE(std::string(c.name) + (inMemory ? " in memory" : " on disk"));
      playThrough(c, inMemory);
      playsAgainAfterTheNextGoodLoad();
    }
  }
}

}  // namespace
