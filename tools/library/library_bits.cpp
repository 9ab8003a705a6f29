#include "library_bits.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr int kToolBits = sizeof(void*) * 8;

uint32_t le(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// 32 or 64 from an ELF header's class byte, or from a PE header's machine (i386, AMD64);
// 0 for anything else.
int libraryBits(std::ifstream& file) {
  unsigned char head[64] = {};
  if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return 0;
  if (std::memcmp(head, "\x7f" "ELF", 4) == 0) return head[4] == 1 ? 32 : head[4] == 2 ? 64 : 0;
  if (std::memcmp(head, "MZ", 2) != 0) return 0;
  unsigned char pe[6] = {};
  if (!file.seekg(le(head + 0x3C, 4)) || !file.read(reinterpret_cast<char*>(pe), sizeof pe) ||
      std::memcmp(pe, "PE\0\0", 4) != 0) {
    return 0;
  }
  const uint32_t machine = le(pe + 4, 2);
  return machine == 0x14C ? 32 : machine == 0x8664 ? 64 : 0;
}

}  // namespace

std::string otherWordSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const int bits = libraryBits(file);
  if (bits == 0 || bits == kToolBits) return "";
  return "a " + std::to_string(bits) + "-bit library; this tool is " + std::to_string(kToolBits) +
         "-bit";
}
