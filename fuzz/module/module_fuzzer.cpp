// The whole module as a host meets it: the library loaded by path, two instances per input,
// set up, fed and sent events as the input's script says, over the input's WAVE file, which
// may change between blocks. Only the exports and the interface header are used;
// fuzz_host.h says what aborts. The second instance, a twin, gets the same events and
// inputs but plays each block one sample per call, or in calls of random lengths, and must
// answer every output sample with the same bits: the loops' fast paths against their
// plainest use. A reference player of the play rules, the file decoded in memory, gets the
// host's events and calls too and must answer the same bits wherever it can know them
// (reference_check.h): a rule that every path of the module gets wrong alike.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_host.h"
#include "fuzz_script.h"
#include "module_library.h"
#include "reference_check.h"
#include "reference_file.h"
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

// The input's file as the reference takes it, decoded again only when the file section
// differs from the last input's, as it does for few of a fuzzer's mutations.
const KnownFile& knownFile(const FuzzScript& script) {
  static KnownFile known;
  static bool madeFile = false;
  static std::vector<uint8_t> decodedFrom;
  static bool decoded = false;
  const size_t used =
      script.setup.madeFile ? std::min(script.fileBytes, kMadeFileBytes) : script.fileBytes;
  if (decoded && madeFile == script.setup.madeFile && decodedFrom.size() == used &&
      std::equal(decodedFrom.begin(), decodedFrom.end(), script.file)) {
    return known;
  }
  known = knownFileOf(script);
  madeFile = script.setup.madeFile;
  decodedFrom.assign(script.file, script.file + used);
  decoded = true;
  return known;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFiles files;
  static BlockSignals signals;
  const FuzzScript script = parseScript(data, size);
  files.offer(script);
  FuzzHost host(moduleLibrary(), script.setup, files);
  FuzzHost twin(moduleLibrary(), script.setup, files);
  ReferenceCheck reference(host, script.setup, knownFile(script));
  const int32_t blockSize = script.setup.blockSize;
  for (size_t block = 0; block < script.steps.size(); ++block) {
    const BlockStep& step = script.steps[block];
    files.change(step.change, step.amount);
    if (step.change != FileChange::kNone) reference.fileChanged();
    fillSignals(step, blockSize, signals);
    host.prepare(step, signals);
    twin.prepare(step, signals);
    if (reference.active()) reference.prepare(step);
    // The twin gets the very calls the host gets, its own requests to sleep aside: where a
    // block is cut decides when such a request comes, and nothing that sounds.
    if (host.awake()) {
      const std::vector<int32_t> calls = hostCalls(step, blockSize);
      host.process(calls);
      twin.process(twinCalls(script.setup, step));
      if (reference.active()) reference.process(calls, signals, host.sleepRequests());
    }
    host.endBlock();
    twin.endBlock();
    expectSameOutputs(host, twin, "the twin in smaller calls", static_cast<int32_t>(block));
    if (reference.active()) reference.compare(static_cast<int32_t>(block));
  }
  return 0;
}
