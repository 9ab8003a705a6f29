// The library's one module: plays a WAVE file onto two outputs under six audio-rate
// inputs and five list settings, and reports position and play length.
#pragma once

#include <cstdint>

#include "block_buffers.h"
#include "module_base.h"
#include "pitch_table.h"
#include "play_state.h"
#include "sample_window.h"

// Pin indices, in the order the host counts them.
enum PlaybackPin : int32_t {
  PIN_GATE,
  PIN_REWIND,
  PIN_WAVE_FILE,
  PIN_FILE_POS_IN,
  PIN_START_ADJ,
  PIN_END_ADJ,
  PIN_PITCH,
  PIN_DIRECTION,
  PIN_REPEAT,
  PIN_USE_FILE_LOOP,
  PIN_REWIND_MODE,
  PIN_GATE_MODE,
  PIN_OUTPUT_L,
  PIN_OUTPUT_R,
  PIN_FILE_POS_OUT,
  PIN_PLAY_LENGTH,
  PLAYBACK_PIN_COUNT
};

constexpr int32_t kFirstOutputPin = PIN_OUTPUT_L;
constexpr int32_t kResolvedPathSize = 300;

class PlaybackModule : public ModuleBase {
 public:
  PlaybackModule(HostCallback callback, intptr_t hostHandle);
  ~PlaybackModule() override;

  void onPinStatusChange(ModulePin* pin) override;
  void open() override;
  bool getPinProperties(int32_t index, PinInfo* info) override;

  void processPlay(int32_t startOffset, int32_t sampleCount);
  void processRepeat(int32_t startOffset, int32_t sampleCount);
  void processIdle(int32_t startOffset, int32_t sampleCount);
  void fetchFrame(double position, float& left, float& right);

  // Process entries as the host calls them: (instance, start offset, sample count).
  static void QUORREL_CDECL processPlayEntry(void* instance, int32_t startOffset, int32_t count);
  static void QUORREL_CDECL processRepeatEntry(void* instance, int32_t startOffset, int32_t count);
  static void QUORREL_CDECL processIdleEntry(void* instance, int32_t startOffset, int32_t count);

  // Written by the host through the addresses handed out in getPinProperties.
  playback::BlockBuffers buffers;

  PlayState state;
  PlaySettings settings;
  int32_t idleLimit = 0;  // silent samples after which the loops hand over to processIdle
  SampleWindow window;
  int32_t fileRate = 0;
  char resolvedPath[kResolvedPathSize] = {};
  const char* fileName = nullptr;

  bool opened = false;

 private:
  void loadFile();
  void chooseProcessFunction();
  void declareOutputs(int32_t status);

  // The play loops' shared body (sample_loop.h, steady_play.h): Repeat Off and On differ in
  // three steps (play_sample.h).
  template <bool kRepeat>
  void playBlock(int32_t startOffset, int32_t sampleCount);
  template <bool kRepeat>
  bool takeSample(PlayState& s, const PlaySettings& f, const playback::BlockBuffers& b, int32_t i);
  template <bool kRepeat>
  int32_t playSteady(PlayState& s, const PlaySettings& f, const playback::BlockBuffers& b,
                     int32_t from, int32_t end);
};
