#include "csv_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The most a row can take: an int64 sample and three doubles in their shortest forms, three
// commas and the line's end.
constexpr size_t kRowChars = 20 + 3 * 24 + 4;

// The module writes both outputs as a tenth of what a host shows: File Pos in volts, Play
// Length in volts whose number is the milliseconds. The product with 10 is exact in a double.
double shown(float output) { return static_cast<double>(output) * 10.0; }

template <typename Number>
char* put(char* at, Number value) {
  return std::to_chars(at, at + 24, value).ptr;
}

}  // namespace

PositionCsv::PositionCsv(std::ostream& out, int32_t sampleRate, int32_t every)
    : out_(out), sampleRate_(sampleRate), every_(every) {
  out_ << "sample,seconds,file_pos_v,play_length_ms\n";
}

// Play Length mostly holds still, so its text is kept.
char* PositionCsv::putPlayLength(char* at, float playLength) {
  if (playLength != lastPlayLength_ || std::signbit(playLength) != std::signbit(lastPlayLength_)) {
    lastPlayLength_ = playLength;
    playLengthChars_ = put(playLengthText_, shown(playLength)) - playLengthText_;
  }
  return std::copy_n(playLengthText_, playLengthChars_, at);
}

bool PositionCsv::take(const RenderedBlock& block) {
  rows_.resize(kRowChars * static_cast<size_t>(block.length / every_ + 1));
  char* at = rows_.data();
  // The first row of the block is the first of its samples that falls on the stride.
  const int64_t skip = (every_ - block.first % every_) % every_;
  for (int64_t i = skip; i < block.length; i += every_) {
    const int64_t sample = block.first + i;
    at = put(at, sample);
    *at++ = ',';
    at = put(at, static_cast<double>(sample) / sampleRate_);
    *at++ = ',';
    at = put(at, shown(block.filePos[i]));
    *at++ = ',';
    at = putPlayLength(at, block.playLength[i]);
    *at++ = '\n';
  }
  out_.write(rows_.data(), at - rows_.data());
  return static_cast<bool>(out_);
}
