#include "csv_writer.h"

PositionCsv::PositionCsv(std::ostream& out, int32_t sampleRate, int32_t every)
    : out_(out), sampleRate_(sampleRate), every_(every) {
  out_ << "sample,seconds,file_pos,play_length_ms\n";
  out_.precision(9);
}

bool PositionCsv::take(const RenderedBlock& block) {
  // The first row of the block is the first of its samples that falls on the stride.
  const int64_t skip = (every_ - block.first % every_) % every_;
  for (int64_t i = skip; i < block.length; i += every_) {
    const int64_t sample = block.first + i;
    // The module writes Play Length as milliseconds / 10, which a host shows in volts.
    out_ << sample << ',' << static_cast<double>(sample) / sampleRate_ << ',' << block.filePos[i]
         << ',' << block.playLength[i] * 10.0 << '\n';
  }
  return static_cast<bool>(out_);
}
