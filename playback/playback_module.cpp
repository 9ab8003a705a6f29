#include "playback_module.h"

#include "play_steps.h"

PlaybackModule::PlaybackModule(HostCallback callback, intptr_t hostHandle)
    : ModuleBase(callback, hostHandle) {}

// The window closes its file and goes with the instance.
PlaybackModule::~PlaybackModule() = default;

void PlaybackModule::fetchFrame(double position, float& left, float& right) {
  playback::countFetch(state, window.fetch(position, state.increment > 0.0f, left, right));
}

bool PlaybackModule::buffersConnected() const {
  // Every block asks: the ten tests combined, with no loop and no branch per buffer.
  return (gateIn != nullptr) & (rewindIn != nullptr) & (filePosIn != nullptr) &
         (startAdjIn != nullptr) & (endAdjIn != nullptr) & (pitchIn != nullptr) &
         (outLeft != nullptr) & (outRight != nullptr) & (filePosOut != nullptr) &
         (playLengthOut != nullptr);
}
