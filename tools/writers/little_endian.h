// Little-endian fields in a header held as bytes, as WAVE files store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline uint32_t loadLittle(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline void storeLittle(std::string& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
