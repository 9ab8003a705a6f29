// The whole module as a host meets it: the library loaded by path, one instance per input,
// set up, fed and sent events as the input's script says, over the input's WAVE file. Only
// the exports and the interface header are used; fuzz_host.h says what aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dynamic_library.h"
#include "fuzz_host.h"
#include "fuzz_script.h"
#include "scratch_files.h"

namespace {

const ModuleExports& moduleExports() {
  static std::unique_ptr<platform::DynamicLibrary> library;
  static ModuleExports exports{};
  if (!library) {
    std::string error;
    library = platform::DynamicLibrary::load(QUORREL_LIBRARY_PATH, error);
    if (!library) {
      std::fprintf(stderr, "cannot load %s: %s\n", QUORREL_LIBRARY_PATH, error.c_str());
      std::abort();
    }
    exports.getModuleProperties =
        reinterpret_cast<GetModulePropertiesFn>(library->symbol("getModuleProperties"));
    exports.makeModule = reinterpret_cast<MakeModuleFn>(library->symbol("makeModule"));
    if (!exports.getModuleProperties || !exports.makeModule) std::abort();
  }
  return exports;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzScript script = parseScript(data, size);
  const ScratchFiles files(script.wave, script.waveBytes);
  FuzzHost host(moduleExports(), script.setup, files);
  for (const BlockStep& step : script.steps) host.play(step);
  return 0;
}
