// A sink that finds whether a render's output is silent throughout, which the user is told of:
// a closed gate or an empty play range is the likely cause.
#pragma once

#include <algorithm>

#include "render_sink.h"

class SilenceCheck : public RenderSink {
 public:
  bool take(const RenderedBlock& block) override {
    auto silent = [&](const float* channel) {
      return std::all_of(channel, channel + block.length, [](float v) { return v == 0.0f; });
    };
    silent_ = silent_ && silent(block.left) && silent(block.right);
    return true;
  }
  bool silent() const { return silent_; }

 private:
  bool silent_ = true;
};
