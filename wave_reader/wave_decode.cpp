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
    const int32_t saved = readHandle->position();
    uint8_t header[CHUNK_HEADER_BYTES];
    int32_t delivered = 0;
    readHandle->seek(dataStart - CHUNK_HEADER_BYTES, platform::SeekFrom::kBegin);
    const bool read = readHandle->read(header, CHUNK_HEADER_BYTES, delivered);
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
  const int64_t offset = static_cast<int64_t>(blockAlign()) * frame + dataStart;
  // Frames before the data, or beyond 32-bit offsets, land at its end so that the next read
  // delivers nothing rather than header bytes or another frame.
  const bool outside = frame < 0 || offset > std::numeric_limits<int32_t>::max();
  const int32_t target = outside ? dataEnd : static_cast<int32_t>(offset);
  if (mode != WAVE_MODE_READ) return target;
  return readHandle->seek(target, platform::SeekFrom::kBegin);
}

int32_t WaveFile::read16(float* left, float* right, int32_t frames) {
  return decode(buffer16, 2, left, right, frames);
}

int32_t WaveFile::read24(float* left, float* right, int32_t frames) {
  return decode(buffer24, 3, left, right, frames);
}

int32_t WaveFile::read(float* left, float* right, int32_t frames) {
  return readFrames ? (this->*readFrames)(left, right, frames) : 0;
}

int32_t WaveFile::decode(std::unique_ptr<uint8_t[]>& buffer, int32_t sampleBytes, float* left,
                         float* right, int32_t frames) {
  const FrameLayout layout{channels(), sampleBytes, blockAlign()};
  const int64_t bytes = static_cast<int64_t>(layout.blockAlign) * frames;
  if (mode != WAVE_MODE_READ || frames <= 0 || bytes > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  if (bytes > bufferBytes || !buffer) {
    buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
    // Forgotten on failure, so that the next request tries again.
    bufferBytes = buffer ? static_cast<int32_t>(bytes) : 0;
    if (!buffer) return 0;
  }
  int32_t delivered = 0;
  if (!readHandle->read(buffer.get(), static_cast<int32_t>(bytes), delivered)) return 0;
  // Bytes past the data chunk belong to the next chunk and are never decoded.
  const int64_t past = static_cast<int64_t>(readHandle->position()) - dataEnd;
  const int64_t counted = past > 0 ? std::max<int64_t>(0, delivered - past) : delivered;
  const int32_t count = static_cast<int32_t>(counted / layout.blockAlign);
  convertFrames(layout, buffer.get(), left, right, count);
  return count;
}
