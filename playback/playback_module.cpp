#include "playback_module.h"

#include "play_steps.h"

PlaybackModule::PlaybackModule(HostCallback callback, intptr_t hostHandle)
    : ModuleBase(callback, hostHandle) {}

// The window closes its file and goes with the instance.
PlaybackModule::~PlaybackModule() = default;

void PlaybackModule::fetchFrame(double position, float& left, float& right) {
  playback::countFetch(state, window.fetch(position, state.increment > 0.0f, left, right));
}
