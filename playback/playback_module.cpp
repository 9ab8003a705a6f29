#include "playback_module.h"

#include "play_steps.h"

PlaybackModule::PlaybackModule(HostCallback callback, intptr_t hostHandle)
    : ModuleBase(callback, hostHandle) {}

// The window closes its file and goes with the instance.
PlaybackModule::~PlaybackModule() = default;

void PlaybackModule::fetchFrame(double position, float& left, float& right) {
  playback::countFetch(state, window.fetch(position, state.increment > 0.0f, left, right));
}

namespace {

PlaybackModule* playbackFrom(void* instance) {
  return static_cast<PlaybackModule*>(moduleFromInstance(instance));
}

}  // namespace

void QUORREL_CDECL PlaybackModule::processPlayEntry(void* instance, int32_t startOffset,
                                                    int32_t count) {
  playbackFrom(instance)->processPlay(startOffset, count);
}

void QUORREL_CDECL PlaybackModule::processRepeatEntry(void* instance, int32_t startOffset,
                                                      int32_t count) {
  playbackFrom(instance)->processRepeat(startOffset, count);
}

void QUORREL_CDECL PlaybackModule::processIdleEntry(void* instance, int32_t startOffset,
                                                    int32_t count) {
  playbackFrom(instance)->processIdle(startOffset, count);
}

bool PlaybackModule::buffersConnected() const {
  // Every block asks: the ten tests combined, with no loop and no branch per buffer.
  return (gateIn != nullptr) & (rewindIn != nullptr) & (filePosIn != nullptr) &
         (startAdjIn != nullptr) & (endAdjIn != nullptr) & (pitchIn != nullptr) &
         (outLeft != nullptr) & (outRight != nullptr) & (filePosOut != nullptr) &
         (playLengthOut != nullptr);
}
