// The process functions as the host calls them, through the record: (instance, start
// offset, sample count).
#include "playback_module.h"

namespace {

// Each static entry turns the host's untyped instance pointer back into the module and runs one
// member function on the block. The downcast is unchecked, so the instance must belong to a
// PlaybackModule.
PlaybackModule* playbackFrom(void* instance) {
  return static_cast<PlaybackModule*>(moduleFromInstance(instance));
}

template <typename Play>
void runEntry(void* instance, Play play) {
  PlaybackModule& module = *playbackFrom(instance);
  // Named so that it lives until play returns; an unnamed temporary would end before the call.
  const EntryScope scope(module.entryOverlap(), Entry::kProcess);
  play(module);
}

}  // namespace

void QUORREL_CDECL PlaybackModule::processPlayEntry(void* instance, int32_t startOffset,
                                                    int32_t count) {
  runEntry(instance, [=](PlaybackModule& module) { module.processPlay(startOffset, count); });
}

void QUORREL_CDECL PlaybackModule::processRepeatEntry(void* instance, int32_t startOffset,
                                                      int32_t count) {
  runEntry(instance, [=](PlaybackModule& module) { module.processRepeat(startOffset, count); });
}

// Installed by silentSample once idleCount passes idleLimit, or by chooseProcessFunction while no
// input pin has reached STREAM_RUN.
void QUORREL_CDECL PlaybackModule::processIdleEntry(void* instance, int32_t startOffset,
                                                    int32_t count) {
  runEntry(instance, [=](PlaybackModule& module) { module.processIdle(startOffset, count); });
}
