// The whole module as a host meets it: the library loaded by path, two instances per input,
// set up, fed and sent events as the input's script says, over the input's WAVE file, which
// may change between blocks. Only the exports and the interface header are used;
// fuzz_host.h says what aborts. The second instance, a twin, gets the same events and
// inputs but plays each block one sample per call, or in calls of random lengths, and must
// answer every output sample with the same bits: the loops' fast paths against their
// plainest use.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_host.h"
#include "fuzz_script.h"
#include "module_library.h"
#include "scratch_files.h"

namespace {

const ModuleLibrary& moduleLibrary() {
  static std::shared_ptr<ModuleLibrary> library;
  if (!library) {
    std::string error;
    library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
    if (!library) {
      std::fprintf(stderr, "cannot load %s: %s\n", QUORREL_LIBRARY_PATH, error.c_str());
      std::abort();
    }
  }
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFiles files;
  static BlockSignals signals;
  const FuzzScript script = parseScript(data, size);
  files.offer(script);
  FuzzHost host(moduleLibrary(), script.setup, files);
  FuzzHost twin(moduleLibrary(), script.setup, files);
  const int32_t blockSize = script.setup.blockSize;
  for (size_t block = 0; block < script.steps.size(); ++block) {
    const BlockStep& step = script.steps[block];
    files.change(step.change, step.amount);
    fillSignals(step, blockSize, signals);
    host.prepare(step, signals);
    twin.prepare(step, signals);
    // The twin gets the very calls the host gets, its own requests to sleep aside: where a
    // block is cut decides when such a request comes, and nothing that sounds.
    if (host.awake()) {
      host.process(hostCalls(step, blockSize));
      twin.process(twinCalls(script.setup, step));
    }
    host.endBlock();
    twin.endBlock();
    expectSameOutputs(host, twin, "the twin in smaller calls", static_cast<int32_t>(block));
  }
  return 0;
}
