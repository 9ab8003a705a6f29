// A host of the fewest parts: it drives one instance of the module library through the two
// exports and the interface header alone, as a host application would and as a careless one
// might, and aborts on anything a host could not live with: an output slot left unwritten
// or written outside the call's range, an audio output not finite or beyond full scale, or
// not silent while no file is loaded, a floating-point setting not given back, a host call
// no module should make.
#pragma once

#include <cstdint>
#include <vector>

#include "fp_control.h"
#include "fuzz_script.h"
#include "module_abi.h"
#include "scratch_files.h"

struct ModuleExports {
  GetModulePropertiesFn getModuleProperties;
  MakeModuleFn makeModule;
};

class FuzzHost {
 public:
  // Makes and opens an instance, connects every pin and loads the input's WAVE file, under
  // the host's floating-point settings.
  FuzzHost(const ModuleExports& exports, const HostSetup& setup, const ScratchFiles& files);
  ~FuzzHost();  // closes the instance and puts back the settings found
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  // Sends the step's events, then has the instance play one block.
  void play(const BlockStep& step);

 private:
  static intptr_t QUORREL_CDECL callback(HostRecord* record, int32_t opcode, int32_t index,
                                         int32_t value, intptr_t pointer, float floatArg);
  intptr_t answer(int32_t opcode, int32_t index, int32_t value, intptr_t pointer);
  intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer, float floatArg);
  void connectPins();
  void sendStatus(int32_t pin, int32_t status);
  void load(FileChoice file);
  void feed(const BlockStep& step);
  void process(int32_t start, int32_t count);
  void checkOutputs(int32_t writtenTo) const;

  const platform::FpState callerFpState_;
  const HostSetup setup_;
  const ScratchFiles& files_;
  HostRecord* record_ = nullptr;
  std::vector<float> buffers_[16];
  void* variables_[16] = {};
  const char* resolvedPath_ = "";
  int32_t clock_ = 0;
  bool sleeping_ = false;
  bool fileMissing_ = false;  // the last load named a missing file or a folder
};
