// The module's four outputs handed on block by block as a render runs, so that what
// the tool writes (a WAVE file, a CSV, a plot's outline) never holds the render whole.
#pragma once

#include <cstdint>

struct RenderedBlock {
  int64_t first;  // the block's first sample, counted from the start of the render
  int32_t length;
  const float* left;
  const float* right;
  const float* filePos;     // 0 to 1 over the file
  const float* playLength;  // milliseconds / 10
};

class RenderSink {
 public:
  virtual ~RenderSink() = default;
  // False ends the render: what the sink writes to has failed.
  virtual bool take(const RenderedBlock& block) = 0;
};
