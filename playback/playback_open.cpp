// Opening an instance, loading files and choosing the process function.
#include <new>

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
  if (pin->index == PIN_DIRECTION) alignIncrementWithDirection();
  chooseProcessFunction();
  declareOutputs(STREAM_RUN);
}

void PlaybackModule::loadFile() {
  window.clear();
  callHost(HOST_RESOLVE_FILENAME, PIN_WAVE_FILE, kResolvedPathSize,
           reinterpret_cast<intptr_t>(resolvedPath));
  resolvedPath[kResolvedPathSize - 1] = '\0';  // whatever the host wrote, the path ends here

  state.playPos = 0.0;
  state.playing = false;
  settings.lastFrame = 0.0f;
  state.prevPitch = 0.0f;

  // A reader that fails to open stays until the next load, as one that opens does.
  window.waveFile.reset(new (std::nothrow) WaveFile());
  WaveFile* const waveFile = window.waveFile.get();
  if (waveFile == nullptr || waveFile->open(resolvedPath) != WAVE_OK) return;

  const int32_t frames = waveFile->countFrames();
  window.setFrameCount(frames);
  window.takeRefillFrames(waveFile->framesPerRefill());
  if (frames > 1) settings.lastFrame = static_cast<float>(frames - 1);

  const int32_t oldRate = fileRate;
  fileRate = waveFile->sampleRate();
  if (oldRate != fileRate) {
    state.lengthScale =
        static_cast<float>(static_cast<double>(oldRate) / fileRate * state.lengthScale);
  }
  settings.rateRatio = 1.0f;
  if (settings.hostRate != 0.0f)
    settings.rateRatio = static_cast<float>(fileRate) / settings.hostRate;

  settings.loopStart = static_cast<float>(waveFile->loopStart());
  settings.loopEnd = static_cast<float>(waveFile->loopEnd());
  if (settings.loopEnd <= 0.0f) settings.loopEnd = settings.lastFrame;
}

// Only the sign moves; 0, NaN and unknown directions are left alone.
void PlaybackModule::alignIncrementWithDirection() {
  float& increment = state.increment;
  if ((settings.direction == 1 && increment > 0.0f) ||
      (settings.direction == 0 && increment < 0.0f)) {
    increment = -increment;
  }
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
    setProcessFunction(settings.repeat != 0 ? &processRepeatEntry : &processPlayEntry);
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
