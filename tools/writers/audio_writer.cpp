#include "audio_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "descriptor_stream.h"
#include "float_fmt_chunk.h"
#include "integer_samples.h"
#include "little_endian.h"
#include "wave_format.h"

namespace {

struct Encoding {
  int subtype;
  int bits;  // 0 for floats
  float scale;
};

Encoding encodingOf(SampleFormat format) {
  static const Encoding encodings[] = {{SF_FORMAT_FLOAT, 0, 1.0f},
                                       {SF_FORMAT_PCM_16, 16, SCALE_16},
                                       {SF_FORMAT_PCM_24, 24, SCALE_24}};
  return encodings[static_cast<int>(format)];
}

}  // namespace

// libsndfile seeks back to write a WAVE header's lengths once the data is written,
// which a pipe cannot take. So the stream holds back what libsndfile writes until the
// first block is in, puts the lengths the render will have into the header's RIFF,
// fact and data sizes, and sends it all; later rewrites of the header are dropped.
struct WaveWriter::Stream {
  std::ostream& out;
  int64_t dataBytes;  // what the whole render will write
  std::string held;   // everything written before it is sent
  bool sent = false;
  sf_count_t position = 0;
  sf_count_t extent = 0;  // bytes written, sent or held

  static Stream& of(void* data) { return *static_cast<Stream*>(data); }

  sf_count_t write(const char* bytes, sf_count_t count) {
    if (!sent) {
      if (static_cast<sf_count_t>(held.size()) < position + count) {
        held.resize(static_cast<size_t>(position + count));
      }
      std::copy(bytes, bytes + count, held.begin() + position);
    } else if (position >= extent) {
      out.write(bytes, static_cast<std::streamsize>(count));
    }
    position += count;
    extent = std::max(extent, position);
    return out ? count : 0;
  }

  void store32(size_t at, int64_t value) { storeLittle(held, at, static_cast<uint64_t>(value), 4); }
  uint32_t load32(size_t at) const { return loadLittle(held, at, 4); }

  // The chunks up to "data" are the header; whatever follows its size is data. RF64
  // keeps its lengths in a ds64 chunk and 0xFFFFFFFF in the 32-bit fields.
  void send(int64_t frames, bool floats) {
    if (floats) {
      giveFloatFmtItsExtensionSize(held);
      turnPeakChunkIntoPadding(held);
    }
    const bool wide = held.compare(0, 4, "RF64") == 0;
    size_t at = 12;
    while (at + 8 <= held.size() && held.compare(at, 4, "data") != 0) {
      if (held.compare(at, 4, "fact") == 0) store32(at + 8, wide ? 0xFFFFFFFF : frames);
      if (held.compare(at, 4, "ds64") == 0) ds64Body = at + 8;
      const uint32_t size = load32(at + 4);
      at += 8 + size + (size & 1);
    }
    if (at + 8 <= held.size()) {
      const int64_t riff = static_cast<int64_t>(at) + dataBytes;
      store32(4, wide ? 0xFFFFFFFF : riff);
      store32(at + 4, wide ? 0xFFFFFFFF : dataBytes);
      if (wide && ds64Body > 0) {
        store64(ds64Body, riff);
        store64(ds64Body + 8, dataBytes);
        store64(ds64Body + 16, frames);
      }
    }
    out.write(held.data(), static_cast<std::streamsize>(held.size()));
    held.clear();
    sent = true;
  }

  void store64(size_t at, int64_t value) {
    store32(at, value & 0xFFFFFFFF);
    store32(at + 4, value >> 32);
  }

  size_t ds64Body = 0;  // where the ds64 chunk's lengths are, in RF64

  static sf_count_t length(void* data) { return of(data).extent; }
  static sf_count_t seek(sf_count_t offset, int whence, void* data) {
    Stream& s = of(data);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.position : s.extent;
    s.position = base + offset;
    return s.position;
  }
  static sf_count_t read(void*, sf_count_t, void*) { return 0; }
  static sf_count_t writeTo(const void* bytes, sf_count_t count, void* data) {
    return of(data).write(static_cast<const char*>(bytes), count);
  }
  static sf_count_t tell(void* data) { return of(data).position; }
};

namespace {

// libsndfile tells only that a write through a stream fell short ("No Error."); a stream of
// ours keeps the system's reason.
std::string reasonOf(const WaveWriter::Stream* stream, const std::string& otherwise) {
  return stream == nullptr ? otherwise : streamFailure(stream->out, otherwise);
}

}  // namespace

int WaveWriter::frameBytes(SampleFormat format) {
  static const int bytes[] = {8, 4, 6};  // two channels of float, 16 or 24 bits
  return bytes[static_cast<int>(format)];
}

WaveWriter::WaveWriter(SampleFormat format, std::unique_ptr<Stream> stream)
    : format_(format), stream_(std::move(stream)) {}

WaveWriter::~WaveWriter() = default;

namespace {

// A WAVE file tells its lengths in 32 bits; a render longer than that (some 3 hours of
// float stereo at 44.1 kHz) is written as RF64, the WAVE file with 64-bit lengths.
constexpr int64_t kLargestWaveData = 0xFFFFFFFFLL - 4096;

SF_INFO waveInfo(int64_t dataBytes, int sampleRate, SampleFormat format) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  const int container = dataBytes > kLargestWaveData ? SF_FORMAT_RF64 : SF_FORMAT_WAV;
  info.format = container | encodingOf(format).subtype;
  return info;
}

}  // namespace

bool WaveWriter::open(SoundFile file, std::string& error) {
  if (file == nullptr) {
    error = soundFileReason(nullptr);
    return false;
  }
  file_ = std::move(file);
  // Peaks are known only at the end, too late for a header already sent down a stream;
  // files go without them too, so that both carry the same bytes.
  sf_command(file_.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return true;
}

std::unique_ptr<WaveWriter> WaveWriter::toFile(const std::string& path, int64_t frames,
                                               int sampleRate, SampleFormat format,
                                               std::string& error) {
  std::unique_ptr<WaveWriter> writer(new WaveWriter(format, nullptr));
  writer->path_ = path;
  SF_INFO info = waveInfo(frames * frameBytes(format), sampleRate, format);
  if (!writer->open(openSoundFile(path, SFM_WRITE, info, error), error)) return nullptr;
  return writer;
}

// libsndfile writes the whole header again as it closes a file, so the fmt chunk is
// rewritten after that; a stream's header is rewritten before it is sent.
bool WaveWriter::rewriteFloatFmt() const {
  if (format_ != SampleFormat::Float || path_.empty()) return true;
  constexpr size_t kHeaderBytes = 512;  // libsndfile's header ends well before
  std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
  std::string header(kHeaderBytes, '\0');
  file.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<size_t>(file.gcount()));
  file.clear();
  const bool fmtRewritten = giveFloatFmtItsExtensionSize(header);
  if (!turnPeakChunkIntoPadding(header) && !fmtRewritten) return static_cast<bool>(file);
  file.seekp(0);
  file.write(header.data(), static_cast<std::streamsize>(header.size()));
  return static_cast<bool>(file.flush());
}

std::unique_ptr<WaveWriter> WaveWriter::toStream(std::ostream& out, int64_t frames, int sampleRate,
                                                 SampleFormat format, std::string& error) {
  auto stream = std::make_unique<Stream>(Stream{out, frames * frameBytes(format), {}});
  static SF_VIRTUAL_IO io{Stream::length, Stream::seek, Stream::read, Stream::writeTo,
                          Stream::tell};
  SF_INFO info = waveInfo(frames * frameBytes(format), sampleRate, format);
  Stream* device = stream.get();
  std::unique_ptr<WaveWriter> writer(new WaveWriter(format, std::move(stream)));
  if (!writer->open(SoundFile(sf_open_virtual(&io, SFM_WRITE, &info, device)), error)) {
    return nullptr;
  }
  return writer;
}

bool WaveWriter::take(const RenderedBlock& block) {
  const Encoding encoding = encodingOf(format_);
  const auto count = static_cast<sf_count_t>(block.length);
  sf_count_t written = 0;
  if (encoding.bits == 0) {
    std::vector<float>& frames = floats_;
    frames.resize(2 * static_cast<size_t>(block.length));
    for (int32_t i = 0; i < block.length; ++i) {
      frames[2 * i] = block.left[i];
      frames[2 * i + 1] = block.right[i];
    }
    written = sf_writef_float(file_.get(), frames.data(), count);
  } else {
    // libsndfile lays out integers one at a time through a buffer of its own; the bytes
    // are laid out here at a fraction of the cost, and it writes them as they are.
    const auto bytes = static_cast<sf_count_t>(frameBytes()) * count;
    bytes_.resize(static_cast<size_t>(bytes));
    packLittleEndian(block.left, block.right, block.length, encoding.bits, bytes_.data());
    written = sf_write_raw(file_.get(), bytes_.data(), bytes) / frameBytes();
  }
  if (written != count) {
    error_ = reasonOf(stream_.get(), soundFileReason(file_.get()));
    return false;
  }
  if (stream_ != nullptr && !stream_->sent) {
    stream_->send(stream_->dataBytes / frameBytes(), format_ == SampleFormat::Float);
  }
  return true;
}

bool WaveWriter::finish(std::string& error) {
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  if (stream_ != nullptr && !stream_->sent) stream_->send(0, format_ == SampleFormat::Float);
  if (sf_close(file_.release()) != 0 || !rewriteFloatFmt()) {
    error = reasonOf(stream_.get(), "could not be completed");
    return false;
  }
  if (stream_ != nullptr && !stream_->out.flush()) {
    error = reasonOf(stream_.get(), "a write failed");
    return false;
  }
  return true;
}
