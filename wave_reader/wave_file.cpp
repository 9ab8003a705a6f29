#include "wave_file.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"
#include "format_check.h"
#include "pad_choice.h"

WaveFile::WaveFile() = default;

// readHandle closes the file, when open succeeded in opening one, on its own destruction.
WaveFile::~WaveFile() = default;

int32_t WaveFile::open(const char* path) { return open(platform::openShared(path)); }

int32_t WaveFile::open(std::unique_ptr<platform::File> file) {
  if (!file) return WAVE_ERR_OPEN;
  readHandle = std::move(file);
  mode = WAVE_MODE_READ;
  stop_.fileBytes = readHandle->size();
  // A short or failed read leaves the rest of the header as it was, which the id test catches.
  int32_t delivered = 0;
  readUpTo(kViewEnd, riffHeader, RIFF_HEADER_BYTES, delivered);
  const bool riff = loadLe32(riffHeader) == ID_RIFF;
  if (!riff || loadLe32(riffHeader + 8) != ID_WAVE) {
    stop_.reason = riff ? WalkEnd::NotWaveForm : WalkEnd::NotRiff;
    stop_.offset = riff ? 8 : 0;
    stop_.id = loadLe32(riffHeader + stop_.offset);
    return WAVE_ERR_NOT_WAVE;
  }
  const int32_t result = walkChunks();
  readHandle->seek(dataStart, platform::SeekFrom::kBegin);
  if (result == WAVE_OK) reserveBuffer();
  return result;
}

int32_t WaveFile::walkChunks() {
  // Kept across headers: a header cut short at the end of the file keeps the previous one's
  // bytes where it has none of its own.
  Header header = {RIFF_HEADER_BYTES, {}, true};
  Header previous = header;
  const auto walkEnded = [this] {
    return fmtId == ID_FMT && dataId == ID_DATA ? WAVE_OK : WAVE_ERR_CHUNKS;
  };
  for (;;) {
    header.offset = filePosition();
    if (fmtId == ID_FMT && dataId == ID_DATA && smplId == ID_SMPL) {
      return stopAt(WalkEnd::AllSeen, {header.offset, {}, true}, WAVE_OK);
    }
    int32_t delivered = 0;
    if (!readUpTo(kViewEnd, header.bytes, CHUNK_HEADER_BYTES, delivered)) {
      return stopAt(WalkEnd::ReadFailed, header, WAVE_ERR_READ);
    }
    header.whole = delivered == CHUNK_HEADER_BYTES;
    const uint32_t id = loadLe32(header.bytes);
    const int32_t size = loadLeI32(header.bytes + 4);
    const int32_t bodyStart = filePosition();
    // Streaming writers leave a placeholder size such as 0xFFFFFFFF: the data runs to the end.
    if (delivered > 0 && id == ID_DATA && size < 0 && fmtId == ID_FMT) {
      takeData(size);
      return stopAt(WalkEnd::StreamingData, header, WAVE_OK);
    }
    if (delivered == 0) {
      const WalkEnd end = endOfFile(previous, header.offset);
      return stopAt(end, end == WalkEnd::FileEnd ? header : previous, walkEnded());
    }
    // The last bytes of the file, too few for a header, that cannot be one either.
    const bool ends = static_cast<int32_t>(id) <= 0 || size <= 0;
    if (ends && !header.whole) return stopAt(WalkEnd::StrayBytes, header, walkEnded());
    if (static_cast<int32_t>(id) <= 0) return stopAt(WalkEnd::NotAHeader, header, walkEnded());
    if (size == 0) return stopAt(WalkEnd::EmptyChunk, header, walkEnded());
    if (size < 0) return stopAt(WalkEnd::HugeChunk, header, walkEnded());
    if (id == ID_FMT) {
      if (takeFormat(size) != WAVE_SCANNING) {
        return stopAt(WalkEnd::FormatRefused, header, WAVE_ERR_FORMAT);
      }
    } else if (id == ID_DATA) {
      if (fmtId != ID_FMT) return stopAt(WalkEnd::DataBeforeFormat, header, WAVE_ERR_CHUNKS);
      takeData(size);
    } else if (id == ID_SMPL) {
      takeSampler(size);
    }
    const int64_t next = nextHeaderAt(bodyStart, size);
    if (next > kViewEnd) return stopAt(WalkEnd::PastLastOffset, header, walkEnded());
    readHandle->seek(next, platform::SeekFrom::kBegin);
    previous = header;
  }
}

int32_t WaveFile::stopAt(WalkEnd reason, const Header& header, int32_t result) {
  const bool atFileEnd = reason == WalkEnd::FileEnd;
  stop_.reason = reason;
  stop_.offset = header.offset;
  stop_.id = atFileEnd ? 0 : loadLe32(header.bytes);
  stop_.statedSize = atFileEnd ? 0 : loadLe32(header.bytes + 4);
  return result;
}

// Nothing more to read at `offset`: the file ends there, or the chunk before claimed more
// bytes than it holds and sent the walk past its end.
WalkEnd WaveFile::endOfFile(const Header& previous, int64_t offset) const {
  if (stop_.fileBytes < 0 || offset <= stop_.fileBytes) return WalkEnd::FileEnd;
  return previous.whole ? WalkEnd::PastFileEnd : WalkEnd::StrayBytes;
}

// Past the body and, after an odd one, its pad byte where the file has one.
int64_t WaveFile::nextHeaderAt(int32_t bodyStart, int32_t size) {
  const int64_t end = static_cast<int64_t>(bodyStart) + size;
  if (size % 2 == 0 || end > kViewEnd) return end;
  uint8_t after[9] = {};
  int32_t delivered = 0;
  readHandle->seek(end, platform::SeekFrom::kBegin);
  readUpTo(kViewEnd, after, sizeof after, delivered);
  return end + padBytesToSkip(after);
}

int32_t WaveFile::takeFormat(int32_t size) {
  fmtId = ID_FMT;
  fmtSize = size;
  readBody(format, FORMAT_BYTES, size);
  const int32_t sampleBytes = acceptedSampleBytes(format);
  if (sampleBytes == 0) return WAVE_ERR_FORMAT;
  readFrames = sampleBytes == 2 ? &WaveFile::read16 : &WaveFile::read24;
  return WAVE_SCANNING;
}

void WaveFile::takeSampler(int32_t size) {
  smplId = ID_SMPL;
  smplSize = size;
  readBody(sampler, SAMPLER_BYTES, size);
  const int32_t loops = loadLeI32(sampler + SMPL_LOOP_COUNT);
  if (loops > 1) std::memset(sampler + SMPL_AFTER_FIRST_LOOP, 0, 4);
  // Without a whole first loop record there are no loop points to take.
  if (size < SMPL_AFTER_FIRST_LOOP || loops <= 0) {
    std::memset(sampler + SMPL_FIRST_LOOP, 0, SMPL_AFTER_FIRST_LOOP - SMPL_FIRST_LOOP);
  }
}

void WaveFile::takeData(int32_t size) {
  dataId = ID_DATA;
  stop_.dataStatedSize = static_cast<uint32_t>(size);
  dataStart = filePosition();
  dataSize = heldAfter(dataStart, size);
  dataEnd = dataStart + dataSize;
}

// The body's first bytes, up to the area's size; the area past the body stays zero so that no
// field is taken from the next chunk.
void WaveFile::readBody(uint8_t* area, int32_t areaBytes, int32_t size) {
  std::memset(area, 0, static_cast<size_t>(areaBytes));
  int32_t delivered = 0;
  readUpTo(kViewEnd, area, std::min(areaBytes, size), delivered);
}

// Every read the reader makes stops at `end` (the data's end, or the end of its view), so
// that no byte past it is read and the position never passes a 32-bit offset. With nothing
// left before `end` it delivers 0 bytes without asking the file.
bool WaveFile::readUpTo(int64_t end, void* dest, int32_t size, int32_t& delivered) {
  delivered = 0;
  const int64_t room = end - readHandle->position();
  const auto asked = static_cast<int32_t>(std::clamp<int64_t>(room, 0, size));
  return asked == 0 || readHandle->read(dest, asked, delivered);
}

// Where the file stands, which the reader keeps at or before kViewEnd: its reads stop there
// and it moves only to offsets at or before it.
int32_t WaveFile::filePosition() const { return static_cast<int32_t>(readHandle->position()); }

// A stated size clipped to what the file holds after `offset` now and to 32-bit offsets; a
// negative one (a placeholder) takes all of it.
int32_t WaveFile::heldAfter(int32_t offset, int32_t statedSize) {
  const int64_t fileSize = readHandle->size();
  const int64_t end = fileSize < 0 ? kViewEnd : std::min(fileSize, kViewEnd);
  const int64_t held = std::max<int64_t>(0, end - offset);
  return static_cast<int32_t>(statedSize < 0 ? held : std::min<int64_t>(statedSize, held));
}

int32_t WaveFile::channels() const { return loadLe16(format + FMT_CHANNELS); }

int32_t WaveFile::blockAlign() const { return loadLe16(format + FMT_BLOCK_ALIGN); }

int32_t WaveFile::sampleRate() const { return loadLeI32(format + FMT_SAMPLE_RATE); }

int32_t WaveFile::loopStart() const {
  return smplId == ID_SMPL ? loadLeI32(sampler + SMPL_LOOP_START) : 0;
}

int32_t WaveFile::loopEnd() const {
  return smplId == ID_SMPL ? loadLeI32(sampler + SMPL_LOOP_END) : 0;
}
