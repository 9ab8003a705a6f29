/*
 * Edits a WAVE header held as a string of bytes, in place and without moving what follows. One
 * walk over the chunk heads finds the chunk to change, stopping at the data chunk. Each rewrite
 * then swaps a span for one of equal length, giving or taking bytes through "PAD " chunks, so the
 * samples keep their offset. Every check comes before the first write, so a refusal leaves the
 * header as it was.
 */
#include "float_fmt_chunk.h"

#include <cstdint>

#include "little_endian.h"

namespace {

constexpr uint16_t kIeeeFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr uint32_t kPlainSize = 16;
constexpr uint32_t kWithExtensionSize = 18;
constexpr uint32_t kExtensibleSize = 40;
constexpr size_t kSubFormatAt = 24;  // in the extensible chunk's body
constexpr size_t kChunkHead = 8;

// The chunk of that id from `from` on, before the data chunk: its head's offset, or npos.
size_t findChunk(const std::string& header, const char* id, size_t from) {
  // An odd body is followed by a pad byte its size leaves out: a size of 5 moves on by 8 + 5 + 1 =
  // 14.
  for (size_t at = from; at + kChunkHead <= header.size();) {
    if (header.compare(at, 4, id) == 0) return at;
    if (header.compare(at, 4, "data") == 0) break;
    const uint32_t size = loadLittle(header, at + 4, 4);
    at += kChunkHead + size + (size & 1);
  }
  return std::string::npos;
}

std::string padding(uint32_t size) {
  std::string chunk = "PAD ";
  chunk.append(4, '\0');
  storeLittle(chunk, 4, size, 4);
  return chunk + std::string(size, '\0');
}

}  // namespace

bool giveFloatFmtItsExtensionSize(std::string& header) {
  constexpr size_t kFirstChunk = 12;  // after RIFF or RF64, its size and WAVE
  const size_t fmt = findChunk(header, "fmt ", kFirstChunk);
  if (fmt == std::string::npos || fmt + kChunkHead + kExtensibleSize > header.size()) return false;
  const size_t body = fmt + kChunkHead;
  const uint32_t size = loadLittle(header, fmt + 4, 4);
  const uint32_t tag = loadLittle(header, body, 2);
  if (size == kPlainSize && tag == kIeeeFloat) {
    const size_t pad = findChunk(header, "PAD ", body + size);
    // Below 2, the unsigned padSize - 2 further down would wrap round to a huge size.
    if (pad == std::string::npos || loadLittle(header, pad + 4, 4) < 2) return false;
    const uint32_t padSize = loadLittle(header, pad + 4, 4);
    const std::string between = header.substr(body + size, pad - (body + size));
    // The 2 new bytes, the chunks between and a padding chunk 2 bytes shorter fill the same span;
    // taking 2 also keeps the padding's size odd or even as it was.
    header.replace(body + size, pad + kChunkHead + padSize - (body + size),
                   std::string(2, '\0') + between + padding(padSize - 2));
  } else if (size == kExtensibleSize && tag == kExtensible &&
             loadLittle(header, body + kSubFormatAt, 2) == kIeeeFloat) {
    storeLittle(header, body, kIeeeFloat, 2);
    // The 24 bytes after the first 16 become 2 of extension size, 8 of chunk head and 40 - 18 - 8
    // = 14 of padding.
    header.replace(body + kPlainSize, size - kPlainSize,
                   std::string(2, '\0') + padding(size - kWithExtensionSize - kChunkHead));
  } else {
    return false;
  }
  storeLittle(header, fmt + 4, kWithExtensionSize, 4);
  return true;
}

bool turnPeakChunkIntoPadding(std::string& header) {
  constexpr size_t kFirstChunk = 12;
  const size_t peak = findChunk(header, "PEAK", kFirstChunk);
  if (peak == std::string::npos) return false;
  const uint32_t size = loadLittle(header, peak + 4, 4);
  if (peak + kChunkHead + size > header.size()) return false;
  header.replace(peak, kChunkHead + size, padding(size));
  return true;
}
