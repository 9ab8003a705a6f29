/*
 * Reads a library's first bytes to learn its system and word size, and gives words only when the
 * system is the tool's and the size is known and different. A file that cannot be opened or
 * recognised ends as Kind::Unknown, which never equals toolKind, so the answer is empty.
 */
#include "library_bits.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr int kToolBits = sizeof(void*) * 8;

enum class Kind { Unknown, Linux, Windows };

struct Binary {
  Kind kind = Kind::Unknown;
  int bits = 0;
};

// The build names the library for its system: quorrel.so, quorrel.dll.
Kind toolKind() {
  const std::string name = QUORREL_LIBRARY_NAME;
  return name.size() > 4 && name.substr(name.size() - 4) == ".dll" ? Kind::Windows : Kind::Linux;
}

// Little-endian, whatever the machine's own order: the bytes 64 86 give 0x8664.
uint32_t le(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// An ELF header's class byte, or a PE header's machine (i386, AMD64).
Binary binaryOf(std::ifstream& file) {
  unsigned char head[64] = {};
  // Also fails for a file that did not open or is shorter than 64 bytes.
  if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return {};
  if (head[0] == 0x7F && std::memcmp(head + 1, "ELF", 3) == 0) {
    return {Kind::Linux, head[4] == 1 ? 32 : head[4] == 2 ? 64 : 0};
  }
  unsigned char pe[6] = {};
  // The four bytes at 0x3C hold the offset of the PE signature, which the machine field follows
  // directly.
  if (std::memcmp(head, "MZ", 2) != 0 || !file.seekg(le(head + 0x3C, 4)) ||
      !file.read(reinterpret_cast<char*>(pe), sizeof pe) || std::memcmp(pe, "PE\0\0", 4) != 0) {
    return {};
  }
  const uint32_t machine = le(pe + 4, 2);
  return {Kind::Windows, machine == 0x14C ? 32 : machine == 0x8664 ? 64 : 0};
}

}  // namespace

std::string otherWordSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const Binary binary = binaryOf(file);
  if (binary.kind != toolKind() || binary.bits == 0 || binary.bits == kToolBits) return "";
  return "a " + std::to_string(binary.bits) + "-bit library; this tool is " +
         std::to_string(kToolBits) + "-bit";
}
