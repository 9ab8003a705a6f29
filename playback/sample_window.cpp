// Refilling the sample window from the file. Each refill is one seek and one read; in
// steady play the frame at the window's edge is carried over, so no frame is read twice.
#include "sample_window.h"

#include <algorithm>

#include "wave_file.h"

namespace {

// A refill of a whole window is then one read for every file whose frames are all samples.
static_assert(kWindowFrames <= WaveFile::kBufferedFrames);

constexpr int32_t kLastSlot = kWindowFrames - 1;

// 1 / (frames - 1) as a float, or 0 where the file has no second frame. The quotient comes
// from the exact count, which a float would round past 2^24 frames; a failed refill divides
// in float instead. Both scales reach the File Pos output to the bit, so neither formula may
// stand in for the other.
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
  windowBase = 0;
  heldEdgeSlot = -1;
  frameCount = 0;
  posScale = 0.0f;
}

void SampleWindow::setFrameCount(int32_t frames) {
  frameCount = frames;
  posScale = posScaleOf(frames);
}

// A refill of fewer frames holds the frames the file gives as a whole window would, so play
// sounds the same; the refills come more often, and the window grows by them to the size of
// its buffers (see growUp and growDown).
void SampleWindow::takeRefillFrames(int32_t frames) {
  refillFrames = std::clamp(frames, 2, kWindowFrames);
}

playback::Fetched SampleWindow::fetchOutside(double position, bool forward, float& left,
                                             float& right) {
  if (!playback::insideFile(position, frameCount)) {
    left = 0.0f;
    right = 0.0f;
    return playback::Fetched::kOutsideFile;
  }
  const auto frame = static_cast<int32_t>(position);
  const Refilled refilled = forward ? refillForward(frame) : refillBackward(frame);
  if (refilled == Refilled::kNothing) {
    // Nothing at all could be read at `frame`: the file's readable data ends before it.
    frameCount = frame;
    posScale = frame > 1 ? 1.0f / static_cast<float>(frame - 1) : 0.0f;  // in float: posScaleOf
    left = 0.0f;
    right = 0.0f;
    return playback::Fetched::kShortened;
  }
  const bool aside = refilled == Refilled::kAside;
  const int32_t slot = aside ? 0 : windowBase + frame - windowFirst;
  playback::storePair(
      playback::interpolatePair(aside ? asideLeft : leftBuffer, aside ? asideRight : rightBuffer,
                                slot, position - frame),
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

// The carry-over trusts the slot heldEdgeSlot names; after a load, a short read or a backward
// refill that left another frame in the last slot, it reads afresh.
SampleWindow::Refilled SampleWindow::refillForward(int32_t frame) {
  const Refilled grown = growUp(frame);
  if (grown != Refilled::kNotHere) return grown;
  int32_t filled = 0;
  if (frame == windowEnd && heldEdgeSlot >= 0) {
    leftBuffer[0] = leftBuffer[heldEdgeSlot];
    rightBuffer[0] = rightBuffer[heldEdgeSlot];
    filled = 1 + readIntoWindow(1, frame + 1, refillFrames - 1);
  } else {
    filled = readIntoWindow(0, frame, refillFrames);
    if (filled == 0) return Refilled::kNothing;
  }
  windowFirst = frame;
  windowBase = 0;
  // windowEnd is the frame in the last filled slot; a lone frame (the file's last) is a
  // window of one position whose neighbour is itself.
  windowEnd = frame + (filled > 1 ? filled - 1 : 1);
  heldEdgeSlot = filled == refillFrames ? filled - 1 : -1;
  return Refilled::kWindow;
}

// The requested frame goes to the last slot but one, so that its right-hand neighbour
// (frame h + 1) still lands in the window. The frame carried down from the window's first
// slot goes to the last slot only once the read has succeeded, so a failed read leaves the
// old window whole. Refills of fewer frames than the buffers hold fill their top, from which
// the window can grow down.
SampleWindow::Refilled SampleWindow::refillBackward(int32_t frame) {
  const Refilled grown = growDown(frame);
  if (grown != Refilled::kNotHere) return grown;
  const int32_t backwardSlot = refillFrames - 2;
  const bool carry = frame == windowFirst - 1;
  const float carriedLeft = leftBuffer[windowBase];
  const float carriedRight = rightBuffer[windowBase];
  const int32_t first = frame > backwardSlot ? frame - backwardSlot : 0;
  const int32_t base = refillFrames < kWindowFrames && first > 0 ? kWindowFrames - refillFrames : 0;
  const int32_t lastSlot = base + refillFrames - 1;
  const int32_t count = carry ? refillFrames - 1 : refillFrames;
  const int32_t read = readIntoWindow(base, first, count);
  if (read == 0) return Refilled::kNothing;
  if (carry) {
    leftBuffer[lastSlot] = carriedLeft;
    rightBuffer[lastSlot] = carriedRight;
  }
  windowFirst = first;
  windowBase = base;
  windowEnd = frame + 1;
  heldEdgeSlot = carry || (read == refillFrames && frame >= backwardSlot) ? lastSlot : -1;
  return Refilled::kWindow;
}

// Refills of fewer frames than the buffers hold add to the window while the buffers have
// room, so that a loop shorter than the buffers is read once and then played from them, as
// a window of whole refills would be. A position one such refill reaches joins the window;
// one further on, but within the buffers' room, has its two frames read aside while the
// window grows by half a refill towards it: play faster than the refills then still fills
// the window, in the passes of a loop. Where a read for the window fails, an ordinary refill
// at the position takes over, as it would have read without the growth.
// Forward: the frames above windowEnd, whose slot holds it, from the slot after it on.
SampleWindow::Refilled SampleWindow::growUp(int32_t frame) {
  const int32_t edgeSlot = windowBase + (windowEnd - windowFirst);
  if (refillFrames == kWindowFrames || heldEdgeSlot != edgeSlot || frame < windowEnd) {
    return Refilled::kNotHere;
  }
  const int32_t room = kLastSlot - edgeSlot;
  const int32_t reach = std::min(refillFrames - 1, room);
  const bool reached = frame - windowEnd < reach;
  if (!reached && frame - windowEnd >= room) return Refilled::kNotHere;
  const int32_t count = reached ? reach : refillFrames / 2;
  const int32_t read = readIntoWindow(edgeSlot + 1, windowEnd + 1, count);
  const int32_t last = windowEnd + read;  // the last frame held now
  // The data ends, or a read failed, before the position: an ordinary refill reads there.
  if (frame > last && read < count) return Refilled::kNotHere;
  // Short of `count` the file ends at `last`, which then is its own neighbour.
  const bool ends = read < count && frame == last;
  windowEnd = ends ? last + 1 : last;
  heldEdgeSlot = ends ? -1 : edgeSlot + read;
  return frame < windowEnd ? Refilled::kWindow : readAside(frame);
}

// Backward: the frames below windowFirst, into the slots below its own.
SampleWindow::Refilled SampleWindow::growDown(int32_t frame) {
  const int32_t room = std::min(windowBase, windowFirst);
  if (refillFrames == kWindowFrames || frame >= windowFirst || windowFirst - frame > room) {
    return Refilled::kNotHere;
  }
  const bool reached = windowFirst - frame < refillFrames;
  const int32_t count = std::min(reached ? refillFrames - 1 : refillFrames / 2, room);
  const int32_t first = windowFirst - count;
  if (readIntoWindow(windowBase - count, first, count) == 0) return Refilled::kNotHere;
  windowFirst = first;
  windowBase -= count;
  return frame >= windowFirst ? Refilled::kWindow : readAside(frame);
}

// The frame and its neighbour alone, the last frame of the data its own neighbour.
SampleWindow::Refilled SampleWindow::readAside(int32_t frame) {
  if (waveFile == nullptr) return Refilled::kNothing;
  waveFile->seekFrame(frame);
  const int32_t read = waveFile->read(asideLeft, asideRight, 2);
  if (read < 1) return Refilled::kNothing;
  if (read == 1) {
    asideLeft[1] = asideLeft[0];
    asideRight[1] = asideRight[0];
  }
  return Refilled::kAside;
}
