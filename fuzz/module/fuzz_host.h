// A host of the fewest parts: it drives one instance of the module library through the bare
// host, which sees the interface header alone, its pins found by name, as a host application
// would and as a careless one might, and aborts on anything a host could not live with: an output
// slot left unwritten or written outside the call's range, an audio output not finite or beyond
// full scale, or not silent while no file is loaded, a floating-point setting not given back, a
// host call no module should make. Two of them, fed alike but cut into other process calls, must
// give the same bits on every output.
#pragma once

#include <cstdint>
#include <vector>

#include "bare_host.h"
#include "fp_control.h"
#include "fuzz_script.h"
#include "module_library.h"
#include "scratch_files.h"

class FuzzHost : private HostAnswers {
 public:
  // Makes and opens an instance, connects every pin and loads the input's WAVE file, under
  // the host's floating-point settings.
  FuzzHost(const ModuleLibrary& library, const HostSetup& setup, const ScratchFiles& files);
  ~FuzzHost();  // closes the instance and puts back the settings found
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  // One block: the step's events and input signals first, then, while the host is awake,
  // process calls of the given sample counts, which sum to the block size.
  void prepare(const BlockStep& step);
  // Asleep once the instance asked for it, until the next event; a host that does not honour
  // the request never sleeps.
  bool awake() const { return !sleeping_; }
  void process(const std::vector<int32_t>& calls);
  void endBlock() { clock_ += setup_.blockSize; }

  // Aborts, saying where, unless every output slot of this block holds the same bits in
  // `twin`, which played the same block in other calls.
  void expectSameOutputsAs(const FuzzHost& twin, int32_t block) const;

 private:
  intptr_t answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                  intptr_t pointer, float floatArg) override;
  int32_t pinNamed(const char* name, int32_t direction, int32_t datatype) const;
  void findPins();
  void connectPins();
  bool isOutput(int32_t pin) const;
  void sendStatus(int32_t pin, int32_t status);
  void load(FileChoice file);
  void feed(const BlockStep& step);
  void processCall(int32_t start, int32_t count, bool checksAll);
  void checkOutputs(int32_t start, int32_t writtenTo, int32_t checkedTo) const;

  const platform::FpState callerFpState_;
  const HostSetup setup_;
  const ScratchFiles& files_;
  BareHost host_{*this};
  // Pins by what they carry: the inputs in the script's order, its lists, and every audio
  // output the module describes, in its order, of which two are the sound.
  int32_t inputPins_[kAudioInputs] = {};
  int32_t listPins_[kListPins] = {};
  std::vector<int32_t> outputPins_;
  size_t left_ = 0;
  size_t right_ = 0;
  int32_t filePin_ = -1;
  std::vector<int32_t> everyInput_;  // every input pin, in the module's order
  std::vector<float> inputs_[kAudioInputs];
  std::vector<std::vector<float>> outputs_;
  const char* resolvedPath_ = "";
  int32_t clock_ = 0;
  bool sleeping_ = false;
  bool fileMissing_ = false;  // the last load named a missing file or a folder
};
