// This build's pins as the host stand-in binds an instance's, but over variables of the
// tool's own: the list settings and the inputs' resting values come from the module's pin
// table, and a render's lists and timelines are written over them as the host writes them.
// The default length is worked out from these; a library named with --module may have
// other pins and rules.
#pragma once

#include <cstdint>
#include <vector>

#include "block_buffers.h"
#include "host_pin.h"
#include "play_sample.h"
#include "play_state.h"
#include "render_options.h"

class ModulePins {
 public:
  explicit ModulePins(const RenderOptions& options);
  // The pins hold the addresses of the variables.
  ModulePins(const ModulePins&) = delete;
  ModulePins& operator=(const ModulePins&) = delete;

  static constexpr int32_t kBlockSize = 256;

  // The list settings as the pins leave them.
  const PlaySettings& settings() const { return settings_; }
  // Fills each audio input's buffer with samples [from, from + count) of what it is fed, as
  // the host does before a block (count at most kBlockSize); the buffers the pins bind.
  const playback::BlockBuffers& fill(int64_t from, int32_t count);
  // The inputs of one sample.
  playback::SampleInputs inputsAt(int64_t sample);

 private:
  playback::BlockBuffers buffers_;
  PlaySettings settings_;
  const char* fileName_ = nullptr;
  std::vector<HostPin> pins_;
  std::vector<HostPin*> fed_;  // the audio inputs fed a timeline
};
