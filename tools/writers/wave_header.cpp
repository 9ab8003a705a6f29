#include "wave_header.h"

#include <iterator>

#include "byte_order.h"
#include "wave_format.h"

namespace {

constexpr uint32_t ID_DS64 = fourCc("ds64");
constexpr uint32_t ID_FACT = fourCc("fact");
constexpr uint32_t ID_PAD = fourCc("PAD ");

constexpr int kChannels = 2;
constexpr uint32_t kLeftAndRight = 0x3;  // the channel mask of a stereo pair
// In RF64, a 32-bit size that the ds64 chunk gives in 64 bits.
constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;

// The ds64 body: the RIFF size, the data size and the frames, then the length of a table
// of other chunks' sizes, which no chunk of ours needs.
constexpr int DS64_RIFF_SIZE = 0;
constexpr int DS64_DATA_SIZE = 8;
constexpr int DS64_FRAMES = 16;
constexpr int DS64_BYTES = 28;

// The fmt bodies: integer PCM in 16 bytes; float in 18, its extension size 0, as readers
// expect of any format but integer PCM; and in RF64 integer PCM in the extensible form.
constexpr int PCM_FMT_BYTES = 16;
constexpr int FLOAT_FMT_BYTES = 18;
constexpr int FACT_BYTES = 4;

// The chunks of each header before "data", in order. Float headers are padded to the length
// they had in earlier releases, so that the samples start where they did (byte 88 in RIFF, 136
// in RF64) and a render is byte for byte what those releases wrote.
struct Chunk {
  uint32_t id;
  int32_t bytes;
};
struct Layout {
  bool rf64;
  bool isFloat;
  Chunk chunks[4];
  int count;
};
constexpr Layout kLayouts[] = {
    {false, true, {{ID_FMT, FLOAT_FMT_BYTES}, {ID_FACT, FACT_BYTES}, {ID_PAD, 22}}, 3},
    {false, false, {{ID_FMT, PCM_FMT_BYTES}}, 1},
    {true, true, {{ID_DS64, DS64_BYTES}, {ID_FMT, FLOAT_FMT_BYTES}, {ID_PAD, 14}, {ID_PAD, 24}}, 4},
    {true, false, {{ID_DS64, DS64_BYTES}, {ID_FMT, FORMAT_BYTES}}, 2},
};

const Layout& layoutOf(bool rf64, bool isFloat) {
  for (const Layout& layout : kLayouts) {
    if (layout.rf64 == rf64 && layout.isFloat == isFloat) return layout;
  }
  return kLayouts[0];
}

int bitsOf(SampleFormat format) {
  static const int bits[] = {32, 16, 24};
  return bits[static_cast<int>(format)];
}

struct Sizes {
  uint64_t riff;  // what follows the RIFF size field
  uint64_t data;
  uint64_t frames;
};

void writeFmt(uint8_t* body, int32_t bytes, bool isFloat, int sampleRate, int bits) {
  const int blockAlign = kChannels * bits / 8;
  const uint16_t tag = isFloat                  ? WAVE_FORMAT_IEEE_FLOAT
                       : bytes == PCM_FMT_BYTES ? WAVE_FORMAT_PCM
                                                : WAVE_FORMAT_EXTENSIBLE;
  storeLe16(body + FMT_FORMAT_TAG, tag);
  storeLe16(body + FMT_CHANNELS, kChannels);
  storeLe32(body + FMT_SAMPLE_RATE, static_cast<uint32_t>(sampleRate));
  storeLe32(body + FMT_BYTE_RATE, static_cast<uint32_t>(sampleRate * blockAlign));
  storeLe16(body + FMT_BLOCK_ALIGN, static_cast<uint16_t>(blockAlign));
  storeLe16(body + FMT_BITS_PER_SAMPLE, static_cast<uint16_t>(bits));
  if (tag != WAVE_FORMAT_EXTENSIBLE) return;  // the float body's extension size stays 0
  storeLe16(body + FMT_EXTENSION_SIZE, FORMAT_BYTES - FMT_VALID_BITS);
  storeLe16(body + FMT_VALID_BITS, static_cast<uint16_t>(bits));
  storeLe32(body + FMT_CHANNEL_MASK, kLeftAndRight);
  std::copy(std::begin(PCM_SUB_FORMAT), std::end(PCM_SUB_FORMAT), body + FMT_SUB_FORMAT);
}

void writeDs64(uint8_t* body, const Sizes& sizes) {
  storeLe64(body + DS64_RIFF_SIZE, sizes.riff);
  storeLe64(body + DS64_DATA_SIZE, sizes.data);
  storeLe64(body + DS64_FRAMES, sizes.frames);
}

}  // namespace

WaveHeader::WaveHeader(SampleFormat format, int sampleRate, int64_t frames)
    : format_(format),
      sampleRate_(sampleRate),
      frameBytes_(kChannels * bitsOf(format) / 8),
      rf64_(frames * frameBytes_ > kLargestRiffData) {}

std::vector<uint8_t> WaveHeader::bytes(int64_t frames) const {
  const Layout& layout = layoutOf(rf64_, format_ == SampleFormat::Float);
  size_t length = RIFF_HEADER_BYTES + CHUNK_HEADER_BYTES;
  for (int i = 0; i < layout.count; ++i) length += CHUNK_HEADER_BYTES + layout.chunks[i].bytes;
  std::vector<uint8_t> header(length, 0);
  const auto data = static_cast<uint64_t>(frames * frameBytes_);
  const Sizes sizes{length - CHUNK_HEADER_BYTES + data, data, static_cast<uint64_t>(frames)};
  // RIFF sizes that do not fit stand for those of the ds64 chunk.
  const auto size32 = [&](uint64_t size) {
    return rf64_ ? kSizeInDs64 : static_cast<uint32_t>(size);
  };
  storeLe32(header.data(), rf64_ ? ID_RF64 : ID_RIFF);
  storeLe32(header.data() + 4, size32(sizes.riff));
  storeLe32(header.data() + 8, ID_WAVE);
  uint8_t* at = header.data() + RIFF_HEADER_BYTES;
  for (int i = 0; i < layout.count; ++i) {
    const Chunk& chunk = layout.chunks[i];
    storeLe32(at, chunk.id);
    storeLe32(at + 4, static_cast<uint32_t>(chunk.bytes));
    uint8_t* body = at + CHUNK_HEADER_BYTES;
    if (chunk.id == ID_FMT)
      writeFmt(body, chunk.bytes, layout.isFloat, sampleRate_, bitsOf(format_));
    if (chunk.id == ID_DS64) writeDs64(body, sizes);
    if (chunk.id == ID_FACT) storeLe32(body, static_cast<uint32_t>(sizes.frames));
    at = body + chunk.bytes;
  }
  storeLe32(at, ID_DATA);
  storeLe32(at + 4, size32(sizes.data));
  return header;
}
