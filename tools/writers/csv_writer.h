// The module's File Pos and Play Length outputs written out as CSV as the render runs,
// for plotting or checking elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "render_sink.h"

// One row every `every` samples: the sample, its time in seconds, File Pos in volts (0 to
// 10 V over the file) and Play Length in milliseconds, each column named with its unit as
// the pins show them. Each number is written in the fewest digits that read back as the very
// value (a double: the module's float times 10 is exact in one), so no digit of the module's
// output is lost and none is made up.
class PositionCsv : public RenderSink {
 public:
  PositionCsv(std::ostream& out, int32_t sampleRate, int32_t every);

  bool take(const RenderedBlock& block) override;

 private:
  char* putPlayLength(char* at, float playLength);

  std::ostream& out_;
  int32_t sampleRate_;
  int32_t every_;
  std::vector<char> rows_;  // one block's rows, written at once
  float lastPlayLength_ = 0.0f;
  char playLengthText_[24] = {'0'};
  ptrdiff_t playLengthChars_ = 1;
};
