// Writes the rendered stereo output as a WAVE file through libsndfile, block by block,
// to a file or to a stream such as standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "render_sink.h"
#include "sample_format.h"
#include "sound_file.h"

class WaveWriter : public RenderSink {
 public:
  // Null, with libsndfile's reason in error, when the file cannot be opened.
  // Told the length, to choose between WAVE and RF64 for lengths beyond 4 GB.
  static std::unique_ptr<WaveWriter> toFile(const std::string& path, int64_t frames, int sampleRate,
                                            SampleFormat format, std::string& error);
  // A stream cannot go back to fill in the header, so the length is told up front.
  static std::unique_ptr<WaveWriter> toStream(std::ostream& out, int64_t frames, int sampleRate,
                                              SampleFormat format, std::string& error);
  ~WaveWriter() override;

  bool take(const RenderedBlock& block) override;
  // Completes the file; false, with the reason, when it could not be written whole.
  bool finish(std::string& error);

  struct Stream;  // what libsndfile writes through when the output is a stream

 private:
  WaveWriter(SampleFormat format, std::unique_ptr<Stream> stream);
  bool open(SoundFile file, std::string& error);
  static int frameBytes(SampleFormat format);
  int frameBytes() const { return frameBytes(format_); }
  bool rewriteFloatFmt() const;

  SampleFormat format_;
  std::unique_ptr<Stream> stream_;
  std::string path_;  // empty for a stream
  SoundFile file_;
  std::string error_;
  std::vector<float> floats_;         // one block's frames, interleaved
  std::vector<unsigned char> bytes_;  // one block's integer frames as the file holds them
};
