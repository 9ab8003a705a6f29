// The module's ten audio buffers as the host hands them out through the pins: six inputs it
// writes before a block and four outputs it reads after. The instance holds one set, which
// the pin rows bind; a block addresses each buffer from its start offset.
#pragma once

#include <cstdint>

namespace playback {

struct BlockBuffers {
  const float* gate = nullptr;
  const float* rewind = nullptr;
  const float* filePos = nullptr;
  const float* startAdj = nullptr;
  const float* endAdj = nullptr;
  const float* pitch = nullptr;
  float* left = nullptr;
  float* right = nullptr;
  float* posOut = nullptr;
  float* lengthOut = nullptr;

  // Every block asks: the ten tests combined, with no loop and no branch per buffer. Out of
  // line, as inlined into the play loops' entry it costs them more than the call.
  [[gnu::noinline]] bool connected() const {
    return (gate != nullptr) & (rewind != nullptr) & (filePos != nullptr) & (startAdj != nullptr) &
           (endAdj != nullptr) & (pitch != nullptr) & (left != nullptr) & (right != nullptr) &
           (posOut != nullptr) & (lengthOut != nullptr);
  }

  // The same buffers from sample `offset` of the block on.
  BlockBuffers from(int32_t offset) const {
    return {gate + offset,   rewind + offset,   filePos + offset, startAdj + offset,
            endAdj + offset, pitch + offset,    left + offset,    right + offset,
            posOut + offset, lengthOut + offset};
  }
};

// A buffer added here is one that connected() tests and from() moves too.
static_assert(sizeof(BlockBuffers) == 10 * sizeof(float*),
              "connected() and from() name every buffer");

}  // namespace playback
