/*
 * Plays a case through libsamplerate, feeding each block from a decoded copy of the file that
 * players of the same kind share. A player must have started successfully before it processes,
 * because that is where its converter, frames and output buffer are set up.
 */
#include "src_linear_player.h"

#include <sndfile.h>

#include <cmath>
#include <map>

namespace bench {
namespace {

const std::vector<float>& decodedFrames(FileKind kind) {
  static std::map<FileKind, std::vector<float>> decoded;
  // A map's elements stay put when others are added, so players can keep pointers to these
  // vectors. A failed open leaves the entry empty, which start turns into false.
  std::vector<float>& frames = decoded[kind];
  if (frames.empty()) {
    SF_INFO info{};
    SNDFILE* file = sf_open(benchFiles().instanceFile(kind, 0).c_str(), SFM_READ, &info);
    if (file == nullptr) return frames;
    frames.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
  }
  return frames;
}

}  // namespace

SrcLinearPlayer::~SrcLinearPlayer() {
  if (converter_ != nullptr) src_delete(converter_);
}

bool SrcLinearPlayer::start(const PlayCase& c, int32_t instance) {
  const double step = stepOf(c.step);
  if (step < 0.0 || c.repeat) return false;
  channels_ = formatOf(c.kind).channels;
  int error = 0;
  converter_ = src_new(SRC_LINEAR, channels_, &error);
  frames_ = &decodedFrames(c.kind);
  if (converter_ == nullptr || frames_->empty()) return false;
  block_ = c.block;
  ratio_ = 1.0 / step;
  // Input for one block, rounded up with two frames to spare: 512 outputs at step 2.0 offer 1026
  // frames.
  inputFrames_ = static_cast<long>(std::ceil(c.block * step)) + 2;
  position_ = static_cast<long>(startFractionOf(instance, c.instances) * (kFileFrames - 1));
  output_.assign(static_cast<size_t>(c.block) * channels_, 0.0f);
  return true;
}

void SrcLinearPlayer::process() {
  if (position_ + inputFrames_ > kFileFrames) position_ = 0;
  SRC_DATA data{};
  data.data_in = frames_->data() + position_ * channels_;
  data.input_frames = inputFrames_;
  data.data_out = output_.data();
  data.output_frames = block_;
  data.src_ratio = ratio_;
  src_process(converter_, &data);
  // Advances by what the converter consumed, not by what was offered, so unused frames are offered
  // again next time.
  position_ += data.input_frames_used;
}

}  // namespace bench
