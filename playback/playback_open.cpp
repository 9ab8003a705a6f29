// Opening an instance, loading files and choosing the process function.
#include <new>

#include "load_steps.h"
#include "play_rules.h"
#include "playback_module.h"
#include "wave_file.h"

void PlaybackModule::open() {
  if (opened) return;  // the pins are built once
  opened = true;
  setProcessFunction(&processPlayEntry);
  setupPins();
  idleLimit = getBlockSize();
  settings.hostRate = getSampleRate();
  // The first open in the process builds the table, under the host's floating-point state
  // rather than the play loops' truncating one.
  pitchTable();
}

void PlaybackModule::onPinStatusChange(ModulePin* pin) {
  if (pin->index == PIN_WAVE_FILE) loadFile();
  if (pin->index == PIN_DIRECTION) playback::alignIncrementWithDirection(state, settings);
  chooseProcessFunction();
  declareOutputs(STREAM_RUN);
}

void PlaybackModule::loadFile() {
  // The old file closes before the host is asked for the path; the window empties after the
  // answer, so that a load the host nests inside its answer leaves nothing of its file.
  window.waveFile.reset();
  callHost(HOST_RESOLVE_FILENAME, PIN_WAVE_FILE, kResolvedPathSize,
           reinterpret_cast<intptr_t>(resolvedPath));
  resolvedPath[kResolvedPathSize - 1] = '\0';  // whatever the host wrote, the path ends here

  window.clear();
  playback::startLoad(state, settings);

  // A reader that fails to open stays until the next load, as one that opens does.
  window.waveFile.reset(new (std::nothrow) WaveFile());
  WaveFile* const waveFile = window.waveFile.get();
  if (waveFile == nullptr || waveFile->open(resolvedPath) != WAVE_OK) return;

  const playback::LoadedFile file{waveFile->countFrames(), waveFile->sampleRate(),
                                  waveFile->loopStart(), waveFile->loopEnd()};
  window.setFrameCount(file.frames);
  window.takeRefillFrames(waveFile->framesPerRefill());
  const int32_t previousRate = fileRate;
  fileRate = file.sampleRate;
  playback::takeFile(state, settings, file, previousRate);
}

void PlaybackModule::chooseProcessFunction() {
  int32_t highest = STREAM_ONE_OFF;
  for (int32_t i = 0; i < kFirstOutputPin; ++i) {
    const ModulePin* pin = pins.at(i);  // a pin the host did not count reads as stopped
    if (pin != nullptr && pin->status > highest) highest = pin->status;
  }
  if (highest < STREAM_RUN) {
    setProcessFunction(&processIdleEntry);
  } else {
    setProcessFunction(playback::repeats(settings) ? &processRepeatEntry : &processPlayEntry);
  }
}

void PlaybackModule::declareOutputs(int32_t status) {
  for (int32_t i = kFirstOutputPin; i < PLAYBACK_PIN_COUNT; ++i) {
    const ModulePin* pin = pins.at(i);
    if (pin == nullptr) continue;
    const auto clock = static_cast<int32_t>(callHost(HOST_GET_SAMPLE_CLOCK));
    pin->transmitStatus(status, clock);
  }
}
