// Little-endian fields read from and written to byte arrays, whatever the byte order of the
// machine.
#pragma once

#include <cstdint>

inline uint16_t loadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t loadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Sizes, rates and loop points are signed in this format's readers: 0x80000000 and above are
// negative.
inline int32_t loadLeI32(const uint8_t* p) { return static_cast<int32_t>(loadLe32(p)); }

inline void storeLe16(uint8_t* p, uint16_t value) {
  for (int i = 0; i < 2; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void storeLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void storeLe64(uint8_t* p, uint64_t value) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
