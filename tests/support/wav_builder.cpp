/*
 * Assembles RIFF bytes by appending to one growing vector: the constructor lays down the 12-byte
 * header, and each later call adds its bytes at the end and returns the builder, so the order of a
 * chain is the order in the file. The static functions make chunk bodies to hand to those calls.
 * Nothing is checked on the way, which lets a test build a malformed file.
 */
#include "wav_builder.h"

#include <cstring>

void putLe16(Bytes& out, uint32_t value) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putLe24(Bytes& out, uint32_t value) {
  for (int i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putLe32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

WavBuilder::WavBuilder() { raw({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}); }

WavBuilder& WavBuilder::chunk(const char* id, const Bytes& body, bool pad) {
  // The stated size leaves the pad byte out: a 3-byte body states 3 and takes 12 bytes in all.
  chunkStating(id, static_cast<uint32_t>(body.size()), body);
  if (pad && body.size() % 2 != 0) bytes_.push_back(0);
  return *this;
}

WavBuilder& WavBuilder::chunkStating(const char* id, uint32_t size, const Bytes& body) {
  // The id goes in at its own length, so it must have four characters; one that holds a 0 byte
  // needs raw().
  bytes_.insert(bytes_.end(), id, id + std::strlen(id));
  putLe32(bytes_, size);
  return raw(body);
}

WavBuilder& WavBuilder::raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes WavBuilder::sized() const {
  Bytes out = bytes_;
  const auto riffSize = static_cast<uint32_t>(out.size() - 8);
  for (size_t i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

std::unique_ptr<platform::MemoryFile> WavBuilder::file() const {
  return std::make_unique<platform::MemoryFile>(bytes_);
}

Bytes WavBuilder::pcmFormat(int channels, int bits, int rate, int blockAlign) {
  // A negative blockAlign is replaced by the derived one, 2 * 24 / 8 = 6 for 24-bit stereo; 0 or
  // more is kept as given, and the byte rate follows it.
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  Bytes body;
  putLe16(body, 1);
  putLe16(body, static_cast<uint32_t>(channels));
  putLe32(body, static_cast<uint32_t>(rate));
  putLe32(body, static_cast<uint32_t>(rate) * static_cast<uint32_t>(blockAlign));
  putLe16(body, static_cast<uint32_t>(blockAlign));
  putLe16(body, static_cast<uint32_t>(bits));
  return body;
}

Bytes WavBuilder::extensibleFormat(int channels, int bits, int validBits, bool pcmGuid) {
  Bytes body = pcmFormat(channels, bits);
  body[0] = 0xFE;
  body[1] = 0xFF;
  // Counts the bytes still to come: 2 + 4 + 16 = 22.
  putLe16(body, 22);
  putLe16(body, static_cast<uint32_t>(validBits));
  putLe32(body, channels == 2 ? 3 : 4);
  const Bytes guid = {pcmGuid ? uint8_t{0x01} : uint8_t{0x03},
                      0,
                      0,
                      0,
                      0,
                      0,
                      0x10,
                      0,
                      0x80,
                      0,
                      0,
                      0xAA,
                      0,
                      0x38,
                      0x9B,
                      0x71};
  body.insert(body.end(), guid.begin(), guid.end());
  return body;
}

Bytes WavBuilder::sampler(int32_t loops, uint32_t start, uint32_t end, size_t size) {
  Bytes body(28, 0);
  putLe32(body, static_cast<uint32_t>(loops));
  putLe32(body, 0);     // sampler data size
  putLe32(body, 0x11);  // first loop: identifier
  putLe32(body, 0);     // type
  putLe32(body, start);
  putLe32(body, end);
  putLe32(body, 0);     // fraction
  putLe32(body, 0);     // play count
  putLe32(body, 0x22);  // the second loop's identifier
  // 64 bytes are in by now, so the default 60 cuts off the second loop's identifier; a larger size
  // is filled up with 0x5A, whatever loop count is stated.
  body.resize(size, 0x5A);
  return body;
}
