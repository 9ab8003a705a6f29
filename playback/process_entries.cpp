// The process functions as the host calls them, through the record: (instance, start
// offset, sample count).
#include "playback_module.h"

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
