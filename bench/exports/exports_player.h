// One instance of the module as a host holds it: made through the library's exports, its
// pins found by name and bound to buffers of the host's, its file loaded through the file
// pin, and its block run through the record's process entry. Inputs stay steady, as they do
// while a note plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bare_host.h"
#include "module_library.h"
#include "play_case.h"

namespace bench {

// The library every instance of the run is made from; loaded once, by the program's main.
const ModuleLibrary& loadedLibrary();

class ExportsPlayer : private HostAnswers {
 public:
  ExportsPlayer() = default;
  ExportsPlayer(const ExportsPlayer&) = delete;
  ExportsPlayer& operator=(const ExportsPlayer&) = delete;

  // The host's side: the instance's file and buffers, before any call into the module.
  void prepare(const PlayCase& c, int32_t instance);
  // Makes, binds, opens and loads; false if the module refuses any of it or lacks a pin.
  // Allocates nothing of the host's, so what it allocates is the module's.
  bool open(const ModuleLibrary& library);
  bool start(const ModuleLibrary& library, const PlayCase& c, int32_t instance) {
    prepare(c, instance);
    return open(library);
  }
  // One block, then a rewind queued for the next if play nears the file's far end.
  void process();
  // The file pin's status change, which loads the file that `path` names (kept alive by
  // the caller); the timed part of a load.
  void load(const std::string* path);

 private:
  intptr_t answer(const HostRecord* record, int32_t opcode, int32_t index, int32_t value,
                  intptr_t pointer, float floatArg) override;
  bool bind();
  const float* buffer(int32_t which) const;

  int32_t filePin_ = -1;
  int32_t gatePin_ = -1;
  std::string path_;
  const std::string* loading_ = &path_;
  float hostRate_ = 0.0f;
  int32_t block_ = 0;
  bool forward_ = true;
  bool rewinding_ = false;
  std::vector<float> buffers_;  // one block per audio pin: the six inputs, then the four outputs
  int16_t lists_[5] = {};
  BareHost host_{*this};  // last, so that the instance is closed before the rest goes
};

}  // namespace bench
