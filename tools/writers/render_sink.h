// The module's four outputs handed on block by block as a render runs, so that what
// the tool writes (a WAVE file, a CSV, a plot's outline) never holds the render whole; and
// how the render began, which the plot shows.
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

// How the render began: the range inputs on the first sample, in signal units.
struct RenderStart {
  float startAdj = 0.0f;
  float endAdj = 1.0f;
  bool repeat = true;  // the Repeat list's choice, which decides what an empty range plays
};

class RenderSink {
 public:
  virtual ~RenderSink() = default;
  // False ends the render: what the sink writes to has failed.
  virtual bool take(const RenderedBlock& block) = 0;
};
