// Frames in slots wider than their samples play exactly as the packed file of the same
// samples does, on all four outputs: the window refills as many frames as the reader may
// read at a bounded cost, fewer for the widest slots and so more often, each refill keeps to
// that cost whatever the play does, and the window grows by such refills, so that a loop
// that fits the buffers is read once.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace {

struct Scenario {
  const char* name;
  bool reverse;  // from the end, after a rewind
  bool repeat;
  float pitch;
  bool jumps;     // File Pos steps to another point every 37 samples
  bool readOnce;  // a loop its refills keep up with: after the first pass it reads nothing
};

const Scenario kScenarios[] = {
    {"forward at the recorded pitch", false, false, 0.5f, false, false},
    {"reverse at the recorded pitch", true, false, 0.5f, false, false},
    {"forward at the recorded pitch, repeated", false, true, 0.5f, false, true},
    {"forward, four octaves up, repeated", false, true, 0.9f, false, true},
    {"reverse, four octaves up, repeated", true, true, 0.9f, false, true},
    {"reverse at a fractional step, repeated", true, true, 0.63f, false, true},
    {"forward, slower than recorded, File Pos jumping", false, false, 0.47f, true, false},
    {"reverse, File Pos jumping", true, false, 0.5f, true, false},
};

// The reads of the most costly process call, and of all those in the last third of a run.
struct ReadCounts {
  int32_t most = 0;
  int32_t late = 0;
};

using Outputs = std::vector<std::vector<float>>;

class WideSlotPlay : public ModuleFixture {
 protected:
  void TearDown() override {
    ModuleFixture::TearDown();
    for (const std::string& path : written_) std::remove(path.c_str());
  }

  std::string write(const std::vector<uint8_t>& bytes, const std::string& name) {
    written_.push_back(writeBytes(bytes, testPath("wide_slot_play_" + name + ".wav")));
    return written_.back();
  }

  // A fresh instance plays the file in blocks of 64 (or one sample per call, with the reads
  // of each call counted through a reader over `bytes` in memory, whose reads of the byte
  // at `badByte` fail).
  Outputs play(const std::string& path, const Scenario& s, int32_t samples,
               const std::vector<uint8_t>* bytes = nullptr, ReadCounts* reads = nullptr,
               int64_t badByte = -1) {
    if (module != nullptr) dispatch(MOD_CLOSE);
    open();
    host.resolvedPath = path;
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
    setList(PIN_DIRECTION, s.reverse ? 1 : 0);
    stream(s.repeat);
    connect(samples);
    set(PITCH, s.pitch);
    if (s.reverse) inputs[REWIND][0] = 1.0f;
    for (int32_t k = 37; s.jumps && k < samples; k += 37) {
      setFrom(FILE_POS, k, static_cast<float>((k * 7919) % 1000) / 1000.0f);
    }
    platform::MemoryFile* memory = bytes != nullptr ? readFromMemory(*bytes) : nullptr;
    if (memory != nullptr && badByte >= 0) memory->failReadsAt(badByte);
    const int32_t step = memory != nullptr ? 1 : 64;
    for (int32_t start = 0; start < samples; start += step) {
      const int32_t before = memory != nullptr ? memory->readCalls() : 0;
      run(start, std::min(step, samples - start));
      if (memory == nullptr) continue;
      const int32_t made = memory->readCalls() - before;
      reads->most = std::max(reads->most, made);
      if (3 * start >= 2 * samples) reads->late += made;
    }
    return Outputs(std::begin(outputs), std::end(outputs));
  }

  std::vector<std::string> written_;
};

// Where two runs first differ, bit for bit, or -1.
int32_t firstDifference(const Outputs& a, const Outputs& b) {
  for (size_t k = 0; k < a[0].size(); ++k) {
    for (size_t pin = 0; pin < a.size(); ++pin) {
      if (std::memcmp(&a[pin][k], &b[pin][k], sizeof(float)) != 0) return static_cast<int32_t>(k);
    }
  }
  return -1;
}

TEST_F(WideSlotPlay, SoundsAsThePackedFileOfTheSameSamples) {
  const struct {
    int32_t align;
    int32_t frames;
    int32_t refillFrames;  // what the window then refills at a time
    int32_t mostReads;     // of a refill: 16 reads of whole frames, or two reads a frame
  } widths[] = {{1026, 2500, 1008, 16}, {8196, 300, 5, 10}, {65534, 100, 5, 10}};
  for (const auto& w : widths) {
    SCOPED_TRACE(w.align);
    const std::string packed =
        write(rampWav(w.frames).bytes(), std::to_string(w.align) + "_packed");
    const std::vector<uint8_t> wideBytes = rampInSlots(w.frames, w.align);
    const std::string wide = write(wideBytes, std::to_string(w.align));
    for (const Scenario& s : kScenarios) {
      SCOPED_TRACE(s.name);
      const int32_t samples = 3 * w.frames;
      const Outputs expected = play(packed, s, samples);
      ASSERT_EQ(module->window.refillFrames, 1024);
      const auto sounding = std::count_if(expected[LEFT].begin(), expected[LEFT].end(),
                                          [](float v) { return v != 0.0f; });
      ASSERT_GT(sounding, w.frames / 2) << "the scenario plays the file";
      const Outputs got = play(wide, s, samples);
      ASSERT_EQ(module->window.refillFrames, w.refillFrames);
      EXPECT_EQ(firstDifference(got, expected), -1);
      ReadCounts reads;
      EXPECT_EQ(firstDifference(play(wide, s, samples, &wideBytes, &reads), expected), -1);
      EXPECT_LE(reads.most, w.mostReads) << "reads of one sample's process call";
      if (s.readOnce && w.frames < 1023) {
        EXPECT_EQ(reads.late, 0) << "the loop, read once, plays from the buffers";
      }
    }
  }
}

// Four octaves up, the first refill brings frames 0 to 4 and the next position, 16, lies
// beyond the reach of the next: the window grows towards it by frames 5 and 6 while the
// position's own frames are read aside. A bad byte in frame 6 fails that growth; a refill at
// the position then reads its frames as one would have without the growth, and play goes on.
TEST_F(WideSlotPlay, AFailedReadForTheGrowingWindowLeavesPlayAsARefillAtThePositionWould) {
  constexpr int32_t kAlign = 65534;
  constexpr int32_t kFrames = 300;
  constexpr int64_t kDataStart = 44;
  const std::vector<uint8_t> bytes = rampInSlots(kFrames, kAlign);
  const std::string path = write(bytes, "bad_byte");
  const Scenario s{"forward, four octaves up", false, false, 0.9f, false, false};
  constexpr int32_t kSamples = 18;  // up to frame 288 or so
  const Outputs expected = play(path, s, kSamples);
  ReadCounts reads;
  const Outputs got = play(path, s, kSamples, &bytes, &reads, kDataStart + 6 * kAlign);
  EXPECT_EQ(firstDifference(got, expected), -1);
  EXPECT_EQ(module->window.frameCount, kFrames);
}

}  // namespace
