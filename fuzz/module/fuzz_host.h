// A host of the fewest parts: it drives one instance of the module library through the bare
// host, which sees the interface header alone, its pins found by name and by their
// descriptions, as a host application would and as a careless one might, and aborts, saying
// why, on anything a host could not live with: an output slot left unwritten or written
// outside the call's range, an audio output not finite or beyond full scale, or not silent
// while no file is loaded, a floating-point state not given back, a host call no module
// should make, a process call that reads the file more often than its refills need. Players
// fed alike but cut into other process calls must give the same bits on every output.
#pragma once

#include <cstdint>
#include <vector>

#include "bare_host.h"
#include "fp_control.h"
#include "fuzz_script.h"
#include "module_library.h"
#include "scratch_files.h"

// One output pin the module describes, as the host holds it.
struct OutputPin {
  int32_t pin;                 // its index among the module's pins
  const char* name;            // the module's text
  bool sounds;                 // Output L or R: finite, within full scale, silent without a file
  std::vector<float> samples;  // the block, and a guard past it that no call may write
};

// One block's input signals, computed once for every player of the block.
struct BlockSignals {
  std::vector<float> inputs[kAudioInputs];  // in the script's order
};
void fillSignals(const BlockStep& step, int32_t blockSize, BlockSignals& signals);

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
  void prepare(const BlockStep& step, const BlockSignals& signals);
  // Asleep once the instance asked for it, until the next event; a host that does not honour
  // the request never sleeps.
  bool awake() const { return !sleeping_; }
  void process(const std::vector<int32_t>& calls);
  // For each call of the last process(), whether the instance asked to sleep in it.
  const std::vector<bool>& sleepRequests() const { return sleepRequests_; }
  void endBlock() { clock_ += setup_.blockSize; }

  // Every output pin the module describes, in the module's order.
  const std::vector<OutputPin>& outputs() const { return outputs_; }
  // The pins by the module's numbers: the audio inputs and the lists in the script's order,
  // the file pin, and the pin a step's status event goes to.
  int32_t inputPin(int input) const { return inputPins_[input]; }
  int32_t listPin(int list) const { return listPins_[list]; }
  int32_t filePin() const { return filePin_; }
  int32_t statusPin(const BlockStep& step) const {
    return everyInput_[static_cast<size_t>(step.statusInput) % everyInput_.size()];
  }

 private:
  intptr_t answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                  intptr_t pointer, float floatArg) override;
  template <typename Call>
  void intoModule(const char* what, Call call);
  int32_t pinNamed(const char* name, int32_t direction, int32_t datatype) const;
  void findPins();
  void connectPins();
  bool isOutput(int32_t pin) const;
  void sendStatus(int32_t pin, int32_t status);
  void load(FileChoice file);
  void resolve(char* path, int32_t room);
  void processCall(int32_t start, int32_t count, bool checksAll);

  const platform::FpState callerFpState_;
  const HostSetup setup_;
  const ScratchFiles& files_;
  BareHost host_{*this};
  // Pins by what they carry: the inputs in the script's order, its lists, and the outputs.
  int32_t inputPins_[kAudioInputs] = {};
  int32_t listPins_[kListPins] = {};
  int32_t filePin_ = -1;
  std::vector<int32_t> everyInput_;  // every input pin, in the module's order
  std::vector<float> inputs_[kAudioInputs];
  std::vector<OutputPin> outputs_;
  const char* resolvedPath_ = "";
  int32_t clock_ = 0;
  bool sleeping_ = false;
  bool askedToSleep_ = false;  // in the process call under way
  std::vector<bool> sleepRequests_;
  bool fileMissing_ = false;  // the last load named a missing file or a folder
  // The loads still to be nested in the path requests of the load under way.
  int32_t nestedLoads_ = 0;
  FileChoice nestedFile_ = FileChoice::kWave;
};

// Aborts, saying where, unless the first `count` slots of `ours` hold the very bits of
// `theirs`; `who` names the player that gave `theirs`.
void expectSameBits(const OutputPin& ours, const float* theirs, size_t count, const char* who,
                    int32_t block);
// The same for every output pin of two hosts.
void expectSameOutputs(const FuzzHost& ours, const FuzzHost& theirs, const char* who,
                       int32_t block);
