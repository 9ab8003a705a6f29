// A float of our own to fill an output with before a call, so that a slot the call left
// unwritten shows: a not-a-number whose bits no sum, product or decoded sample comes out as.
#pragma once

#include <cstdint>
#include <cstring>

constexpr uint32_t kSentinelBits = 0x7FC0DEADu;

inline float sentinel() {
  float value;
  std::memcpy(&value, &kSentinelBits, sizeof value);
  return value;
}

inline bool isSentinel(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == kSentinelBits;
}
