#include "playback_module.h"

#include "wave_file.h"

PlaybackModule::PlaybackModule(HostCallback callback, intptr_t hostHandle)
    : ModuleBase(callback, hostHandle) {}

PlaybackModule::~PlaybackModule() {
  delete waveFile;
  waveFile = nullptr;
  delete[] leftBuffer;
  leftBuffer = nullptr;
  delete[] rightBuffer;
  rightBuffer = nullptr;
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
  const float* const buffers[] = {gateIn,  rewindIn, filePosIn, startAdjIn, endAdjIn,
                                  pitchIn, outLeft,  outRight,  filePosOut, playLengthOut};
  // Every block asks: one test at the end rather than a branch per buffer.
  bool connected = true;
  for (const float* buffer : buffers) connected &= buffer != nullptr;
  return connected;
}
