// Writes the rendered stereo output as a WAVE file, block by block, onto a stream: a file,
// a device, a pipe or standard output.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "sample_format.h"
#include "render_sink.h"
#include "wave_header.h"

class WaveWriter : public RenderSink {
 public:
  // Where the header's sizes come from. A stream cannot go back, so its header states the
  // frames the render is told to write; a file's header is written again once the samples
  // are in, with the frames it holds.
  enum class Sizes { Told, Written };

  // `frames`: what the render will hand over, at most; it also chooses between RIFF and RF64.
  WaveWriter(std::ostream& out, Sizes sizes, int64_t frames, int sampleRate, SampleFormat format);

  // The header goes out with the first block, so that an output that is never fed (a render
  // that fails to start) gets no bytes at all.
  bool take(const RenderedBlock& block) override;
  // Writes what is still due: the header, if no block came, and a file's sizes. False when a
  // write to the stream failed, now or before; the stream's owner knows why.
  bool finish();

 private:
  bool writeHeader(int64_t frames);

  std::ostream& out_;
  Sizes sizes_;
  int64_t told_;
  SampleFormat format_;
  WaveHeader header_;
  bool started_ = false;
  int64_t written_ = 0;         // frames handed to the stream
  std::vector<uint8_t> bytes_;  // one block's frames as the file holds them
};
