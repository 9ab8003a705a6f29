// Read access to one 16-bit or 24-bit PCM WAVE file: the chunk walk at open, the frame
// count, seeking and decoding to float. One object per file load; `open` runs once.
#pragma once

#include <cstdint>
#include <memory>

#include "file_access.h"
#include "walk_stop.h"
#include "wave_format.h"

struct FrameLayout;

// Results of WaveFile::open. Named so that a switch over them is checked for every code
// (wave_result_text.cpp gives each one its sentence).
enum WaveResult : int32_t {
  WAVE_OK = 0,
  WAVE_ERR_OPEN = 1,
  WAVE_ERR_NOT_WAVE = 2,
  WAVE_ERR_FORMAT = 3,
  WAVE_ERR_CHUNKS = 4,
  WAVE_ERR_READ = 5,
};

enum : int32_t { WAVE_MODE_READ = 0, WAVE_MODE_NONE = 2 };

class WaveFile {
 public:
  // The most frames one read fills the decoder's buffer with, and the largest refill the
  // player asks for; larger requests are read in pieces.
  static constexpr int32_t kBufferedFrames = 1024;
  // Offsets are signed 32-bit: the reader sees a file as its bytes before this offset, and
  // reads nothing at or past it, however large the file is.
  static constexpr int64_t kViewEnd = INT32_MAX;

  using Decoder = int32_t (WaveFile::*)(float* left, float* right, int32_t frames);

  WaveFile();
  virtual ~WaveFile();
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  int32_t open(const char* path);
  // The same walk over a file already opened, or WAVE_ERR_OPEN for none; tests and the fuzz
  // harness hand in files held in memory here.
  int32_t open(std::unique_ptr<platform::File> file);

  int32_t countFrames();
  int32_t seekFrame(int32_t frame);
  int32_t read16(float* left, float* right, int32_t frames);
  int32_t read24(float* left, float* right, int32_t frames);

  // Calls the decoder chosen at open; 0 frames before a successful open.
  int32_t read(float* left, float* right, int32_t frames);
  // The most frames one refill may ask for at a bounded cost in reads and bytes, 2 to
  // kBufferedFrames: all of them unless the frames are over 1 KiB wide. A larger request
  // still reads every frame it asks for, at a larger cost.
  int32_t framesPerRefill() const;
  int32_t sampleRate() const;
  // The first loop of the smpl chunk, 0 and 0 without one.
  int32_t loopStart() const;
  int32_t loopEnd() const;
  // Where and why the walk of open stopped; the module never asks.
  const WalkStop& stop() const { return stop_; }

  // The fmt and smpl chunks' bodies as read, zero before one is; whether the walk met an
  // fmt chunk; where the data chunk's samples start in the file.
  using FormatBytes = uint8_t[FORMAT_BYTES];
  using SamplerBytes = uint8_t[SAMPLER_BYTES];
  const FormatBytes& formatChunk() const { return format; }
  const SamplerBytes& samplerChunk() const { return sampler; }
  bool hasFormat() const { return fmtId == ID_FMT; }
  int32_t dataOffset() const { return dataStart; }

 private:
  // The tests' look at what the walk and the decoder left behind.
  friend struct WaveFileInternals;

  // The walk's working value while it goes on: never returned, so no result of open.
  static constexpr int32_t WAVE_SCANNING = 6;

  std::unique_ptr<platform::File> readHandle;
  uint8_t riffHeader[RIFF_HEADER_BYTES] = {'R', 'I', 'F', 'F'};
  uint32_t fmtId = 0;
  int32_t fmtSize = 0;
  uint8_t format[FORMAT_BYTES] = {};
  uint32_t smplId = 0;
  int32_t smplSize = 0;
  uint8_t sampler[SAMPLER_BYTES] = {};
  uint32_t dataId = 0;
  int32_t dataSize = 0;
  // The decoders' buffer, allocated once by a successful open so that no read allocates:
  // kBufferedFrames frames read whole, but no more than 64 KiB, or the samples of
  // kBufferedFrames frames where the frames are too wide to read whole. A wide slot costs
  // reads, not memory. Null (and every read 0) when allocating it failed.
  std::unique_ptr<uint8_t[]> buffer;
  int32_t bufferBytes = 0;
  int32_t dataStart = 0;
  int32_t dataEnd = 0;
  int32_t mode = WAVE_MODE_NONE;
  Decoder readFrames = nullptr;

  // The chunk header the walk stands at: where it was read, and whether all 8 bytes came.
  struct Header {
    int64_t offset;
    uint8_t bytes[CHUNK_HEADER_BYTES];
    bool whole;
  };
  int32_t walkChunks();
  int32_t stopAt(WalkEnd reason, const Header& header, int32_t result);
  WalkEnd endOfFile(const Header& previous, int64_t offset) const;
  int64_t nextHeaderAt(int32_t bodyStart, int32_t size);
  int32_t takeFormat(int32_t size);
  void takeSampler(int32_t size);
  void takeData(int32_t size);
  void readBody(uint8_t* area, int32_t areaBytes, int32_t size);
  bool readUpTo(int64_t end, void* dest, int32_t size, int32_t& delivered);
  int32_t filePosition() const;
  int32_t heldAfter(int32_t offset, int32_t statedSize);
  int32_t channels() const;
  int32_t blockAlign() const;
  void reserveBuffer();
  int32_t decode(int32_t sampleBytes, float* left, float* right, int32_t frames);
  int32_t readWhole(const FrameLayout& layout, float* left, float* right, int32_t frames);
  int32_t readSamples(const FrameLayout& layout, float* left, float* right, int32_t frames);
  bool gatherFrame(const FrameLayout& layout, int64_t frameStart, bool checkLastByte,
                   uint8_t* into);

  WalkStop stop_;
};
