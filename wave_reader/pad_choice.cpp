#include "pad_choice.h"

#include "byte_order.h"
#include "wave_format.h"

namespace {

constexpr uint32_t kCommonIds[] = {
    fourCc("fmt "), fourCc("data"), fourCc("smpl"), fourCc("LIST"), fourCc("fact"),
    fourCc("cue "), fourCc("JUNK"), fourCc("bext"), fourCc("PEAK"), fourCc("id3 "),
    fourCc("inst"), fourCc("acid"), fourCc("iXML"), fourCc("levl"),
};

bool isPrintable(const uint8_t* id) {
  for (int i = 0; i < 4; ++i) {
    if (id[i] < 0x20 || id[i] > 0x7E) return false;
  }
  return true;
}

// 2 for an id in common use, 1 for any other four printable characters, 0 otherwise.
int rank(const uint8_t* id) {
  const uint32_t word = loadLe32(id);
  for (uint32_t common : kCommonIds) {
    if (word == common) return 2;
  }
  return isPrintable(id) ? 1 : 0;
}

}  // namespace

int32_t padBytesToSkip(const uint8_t (&after)[9]) {
  if (after[0] == 0) return 1;
  // Only a strictly more plausible header without the pad byte outweighs the standard.
  return rank(after) > rank(after + 1) ? 0 : 1;
}
