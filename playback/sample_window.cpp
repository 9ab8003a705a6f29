// Refilling the sample window from the file. Each refill is one seek and one read; in
// steady play the frame at the window's edge is carried over, so no frame is read twice.
#include "sample_window.h"

#include <algorithm>

#include "wave_file.h"

namespace {

// A refill of a whole window is then one read for every file whose frames are all samples.
static_assert(kWindowFrames <= WaveFile::kBufferedFrames);

// 1 / (frames - 1) as a float, or 0 where the file has no second frame.
float posScaleOf(int32_t frames) {
  return frames > 1 ? static_cast<float>(1.0 / static_cast<double>(frames - 1)) : 0.0f;
}

}  // namespace

SampleWindow::SampleWindow() = default;
SampleWindow::~SampleWindow() = default;

void SampleWindow::clear() {
  waveFile.reset();
  windowFirst = 0;
  windowEnd = 0;
  refillFrames = kWindowFrames;
  lastSlotHoldsWindowEnd = false;
  frameCount = 0;
  posScale = 0.0f;
}

void SampleWindow::setFrameCount(int32_t frames) {
  frameCount = frames;
  posScale = posScaleOf(frames);
}

// Each refill of fewer frames holds frames the file gives as a whole window would, so
// play sounds the same; only the refills come more often.
void SampleWindow::takeRefillFrames(int32_t frames) {
  refillFrames = std::clamp(frames, 2, kWindowFrames);
}

playback::Fetched SampleWindow::fetchOutside(double position, bool forward, float& left,
                                             float& right) {
  // Also the branch for NaN; the test in floating point keeps the truncation below in range.
  if (!(position >= 0.0 && position < frameCount)) {
    left = 0.0f;
    right = 0.0f;
    return playback::Fetched::kOutsideFile;
  }
  const auto frame = static_cast<int32_t>(position);
  if (!(forward ? refillForward(frame) : refillBackward(frame))) {
    // Nothing at all could be read at `frame`: the file's readable data ends before it.
    frameCount = frame;
    posScale = frame > 1 ? 1.0f / static_cast<float>(frame - 1) : 0.0f;
    left = 0.0f;
    right = 0.0f;
    return playback::Fetched::kShortened;
  }
  const int32_t slot = frame - windowFirst;
  playback::storePair(playback::interpolatePair(leftBuffer, rightBuffer, slot, position - frame),
                      left, right);
  return playback::Fetched::kFrame;
}

// Seeks to `frame` and reads up to `count` frames into the window from `slot` on. When the
// read falls short the file ends there, so the last frame read becomes its own right-hand
// neighbour rather than leaving an older slot's content next to it.
int32_t SampleWindow::readIntoWindow(int32_t slot, int32_t frame, int32_t count) {
  if (waveFile == nullptr) return 0;
  waveFile->seekFrame(frame);
  int32_t read = waveFile->read(leftBuffer + slot, rightBuffer + slot, count);
  if (read < 1) read = 0;
  if (read > count) read = count;
  const int32_t next = slot + read;
  if (read < count && next > 0) {
    leftBuffer[next] = leftBuffer[next - 1];
    rightBuffer[next] = rightBuffer[next - 1];
  }
  return read;
}

// The carry-over trusts the last slot only while it is known to hold frame windowEnd; after
// a load, a short read or a backward refill that left another frame there, it reads afresh.
bool SampleWindow::refillForward(int32_t frame) {
  const int32_t lastSlot = refillFrames - 1;
  int32_t filled = 0;
  if (frame == windowEnd && lastSlotHoldsWindowEnd) {
    leftBuffer[0] = leftBuffer[lastSlot];
    rightBuffer[0] = rightBuffer[lastSlot];
    filled = 1 + readIntoWindow(1, frame + 1, refillFrames - 1);
  } else {
    filled = readIntoWindow(0, frame, refillFrames);
    if (filled == 0) return false;
  }
  windowFirst = frame;
  // windowEnd is the frame in the last filled slot; a lone frame (the file's last) is a
  // window of one position whose neighbour is itself.
  windowEnd = frame + (filled > 1 ? filled - 1 : 1);
  lastSlotHoldsWindowEnd = filled == refillFrames;
  return true;
}

// The requested frame goes to the last slot but one, so that its right-hand neighbour
// (frame h + 1) still lands in the window. The frame carried down from slot 0 goes to the
// last slot only once the read has succeeded, so a failed read leaves the old window whole.
bool SampleWindow::refillBackward(int32_t frame) {
  const int32_t lastSlot = refillFrames - 1;
  const int32_t backwardSlot = refillFrames - 2;
  const bool carry = frame == windowFirst - 1;
  const float carriedLeft = leftBuffer[0];
  const float carriedRight = rightBuffer[0];
  const int32_t first = frame > backwardSlot ? frame - backwardSlot : 0;
  const int32_t count = carry ? refillFrames - 1 : refillFrames;
  const int32_t read = readIntoWindow(0, first, count);
  if (read == 0) return false;
  if (carry) {
    leftBuffer[lastSlot] = carriedLeft;
    rightBuffer[lastSlot] = carriedRight;
  }
  windowFirst = first;
  windowEnd = frame + 1;
  lastSlotHoldsWindowEnd = carry || (read == refillFrames && frame >= backwardSlot);
  return true;
}
