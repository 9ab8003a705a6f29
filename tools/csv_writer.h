// The module's File Pos and Play Length outputs written out as CSV as the render runs,
// for plotting or checking elsewhere.
#pragma once

#include <cstdint>
#include <ostream>

#include "render_sink.h"

// One row every `every` samples: the sample, its time in seconds, File Pos (0 to 1 over
// the file) and Play Length in milliseconds.
class PositionCsv : public RenderSink {
 public:
  PositionCsv(std::ostream& out, int32_t sampleRate, int32_t every);

  bool take(const RenderedBlock& block) override;

 private:
  std::ostream& out_;
  int32_t sampleRate_;
  int32_t every_;
};
