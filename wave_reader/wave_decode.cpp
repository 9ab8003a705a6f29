// Frame count, seeking and the two decoders of WaveFile.
#include <algorithm>
#include <limits>
#include <new>

#include "byte_order.h"
#include "sample_conversion.h"
#include "wave_file.h"

int32_t WaveFile::countFrames() {
  if (mode == WAVE_MODE_READ && dataId == ID_DATA) {
    // Read afresh from the header of the chunk open recorded: another process may be writing
    // the file and updating that size as it goes.
    const int32_t saved = filePosition();
    uint8_t header[CHUNK_HEADER_BYTES];
    int32_t delivered = 0;
    readHandle->seek(dataStart - CHUNK_HEADER_BYTES, platform::SeekFrom::kBegin);
    const bool read = readUpTo(kViewEnd, header, CHUNK_HEADER_BYTES, delivered);
    readHandle->seek(saved, platform::SeekFrom::kBegin);
    if (!read) return 0;
    const bool fresh = delivered == CHUNK_HEADER_BYTES && loadLe32(header) == ID_DATA;
    dataSize = heldAfter(dataStart, fresh ? loadLeI32(header + 4) : dataSize);
    dataEnd = dataStart + dataSize;
  }
  if (blockAlign() == 0) return 0;
  return dataSize / blockAlign();
}

int32_t WaveFile::seekFrame(int32_t frame) {
  const int64_t at = static_cast<int64_t>(blockAlign()) * frame + dataStart;
  // Frames before the data, or beyond 32-bit offsets, land at its end so that the next read
  // delivers nothing rather than header bytes or another frame.
  const bool outside = frame < 0 || at > std::numeric_limits<int32_t>::max();
  const int32_t target = outside ? dataEnd : static_cast<int32_t>(at);
  if (mode != WAVE_MODE_READ) return target;
  return static_cast<int32_t>(readHandle->seek(target, platform::SeekFrom::kBegin));
}

namespace {

// Two 3-byte samples: the widest frame whose bytes are all samples.
constexpr int32_t kWidestPackedFrame = 6;
// What one refill may cost whatever the slots say: at most this many reads, and in them at
// most this many bufferfuls of bytes (1 MiB). The player asks for no more frames than keep to
// it (framesPerRefill), so a refill of the widest slots costs about what one of 1-KiB frames
// does, where it once took a seek and a read for every sample of 1024 frames.
constexpr int32_t kRefillReadsMost = 16;
// The buffer for frames read whole: frames up to 64 bytes wide fill a refill with one read.
constexpr int32_t kWholeBufferMost = 64 * 1024;
// Frames up to this wide are read whole, eight or more to a read, padding and all; wider ones
// sample by sample, a seek and a read for each sample and only the bytes decoded. Up to here
// copying a frame's bytes costs less than the system calls for its samples would.
constexpr int32_t kWholeFrameMost = 8 * 1024;
static_assert(kWholeBufferMost / kWholeFrameMost >= 8, "frames read whole come eight to a read");
// The samples of 1024 frames: the buffer for frames read sample by sample.
constexpr int32_t kSampleBufferBytes = WaveFile::kBufferedFrames * kWidestPackedFrame;

bool readsWhole(int32_t blockAlign) { return blockAlign <= kWholeFrameMost; }

int32_t bufferBytesFor(int32_t blockAlign) {
  if (!readsWhole(blockAlign)) return kSampleBufferBytes;
  return std::min(WaveFile::kBufferedFrames * blockAlign, kWholeBufferMost);
}

}  // namespace

void WaveFile::reserveBuffer() {
  const int32_t bytes = bufferBytesFor(blockAlign());
  buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  bufferBytes = buffer ? bytes : 0;
}

// Frames read whole come a bufferful to a read. Frames read sample by sample cost a read per
// sample and, in a file that cannot tell its size, one more for the frame's last byte.
int32_t WaveFile::framesPerRefill() const {
  const int32_t align = blockAlign();
  if (align <= 0) return kBufferedFrames;
  const int32_t frames = readsWhole(align) ? kRefillReadsMost * (bufferBytesFor(align) / align)
                                           : kRefillReadsMost / (channels() + 1);
  return std::clamp(frames, 2, kBufferedFrames);
}

int32_t WaveFile::read16(float* left, float* right, int32_t frames) {
  return decode(2, left, right, frames);
}

int32_t WaveFile::read24(float* left, float* right, int32_t frames) {
  return decode(3, left, right, frames);
}

int32_t WaveFile::read(float* left, float* right, int32_t frames) {
  return readFrames ? (this->*readFrames)(left, right, frames) : 0;
}

int32_t WaveFile::decode(int32_t sampleBytes, float* left, float* right, int32_t frames) {
  const FrameLayout layout{channels(), sampleBytes, blockAlign()};
  // A request whose bytes pass 32-bit sizes is refused, as a single read of them would be.
  const int64_t bytes = static_cast<int64_t>(layout.blockAlign) * frames;
  if (mode != WAVE_MODE_READ || !buffer || frames <= 0 || layout.blockAlign <= 0 ||
      bytes > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  return readsWhole(layout.blockAlign) ? readWhole(layout, left, right, frames)
                                       : readSamples(layout, left, right, frames);
}

// Whole frames, a bufferful per read: one read for every refill of an ordinary file. A
// piece that comes back short ends the read, so the frames counted are those a single read
// of the whole request would have counted.
int32_t WaveFile::readWhole(const FrameLayout& layout, float* left, float* right, int32_t frames) {
  const int32_t perRead = bufferBytes / layout.blockAlign;
  int32_t done = 0;
  while (done < frames) {
    const int32_t asked = std::min(perRead, frames - done);
    int32_t delivered = 0;
    // Bytes past the data chunk belong to the next chunk: they are neither read nor decoded.
    if (!readUpTo(dataEnd, buffer.get(), asked * layout.blockAlign, delivered)) return done;
    const int32_t count = delivered / layout.blockAlign;
    convertFrames(layout, buffer.get(), left + done, right + done, count);
    done += count;
    if (count < asked) break;
  }
  return done;
}

// Frames far wider than their samples: each sample is read on its own and packed into the
// buffer, so memory and reads follow the samples decoded, not the slots. A frame still
// counts only when all of its bytes lie in the data chunk and in the file as it is now.
int32_t WaveFile::readSamples(const FrameLayout& layout, float* left, float* right,
                              int32_t frames) {
  const int64_t start = filePosition();
  const int64_t fileBytes = readHandle->size();
  // Without a size, each frame's last byte is read to learn whether the file holds it.
  const bool sized = fileBytes >= 0;
  const int64_t limit = sized ? std::min<int64_t>(fileBytes, dataEnd) : dataEnd;
  const int64_t held = std::max<int64_t>(0, (limit - start) / layout.blockAlign);
  const FrameLayout packed{layout.channels, layout.sampleBytes,
                           layout.channels * layout.sampleBytes};
  const int32_t perBatch = bufferBytes / packed.blockAlign;
  const auto wanted = static_cast<int32_t>(std::min<int64_t>(frames, held));
  int32_t done = 0;
  while (done < wanted) {
    const int32_t batch = std::min(perBatch, wanted - done);
    int32_t gathered = 0;
    for (; gathered < batch; ++gathered) {
      const int64_t frameStart = start + static_cast<int64_t>(done + gathered) * layout.blockAlign;
      uint8_t* const into = buffer.get() + gathered * packed.blockAlign;
      if (!gatherFrame(layout, frameStart, !sized, into)) break;
    }
    convertFrames(packed, buffer.get(), left + done, right + done, gathered);
    done += gathered;
    if (gathered < batch) break;
  }
  return done;
}

// False when a read fails or comes back short: the file ends (or has shrunk) before the frame.
bool WaveFile::gatherFrame(const FrameLayout& layout, int64_t frameStart, bool checkLastByte,
                           uint8_t* into) {
  const int32_t slot = layout.blockAlign / layout.channels;
  const auto readAt = [this](int64_t at, uint8_t* to, int32_t size) {
    int32_t delivered = 0;
    readHandle->seek(at, platform::SeekFrom::kBegin);
    return readUpTo(dataEnd, to, size, delivered) && delivered == size;
  };
  for (int32_t channel = 0; channel < layout.channels; ++channel) {
    uint8_t* const sample = into + channel * layout.sampleBytes;
    if (!readAt(frameStart + channel * slot, sample, layout.sampleBytes)) return false;
  }
  uint8_t last = 0;
  return !checkLastByte || readAt(frameStart + layout.blockAlign - 1, &last, 1);
}
