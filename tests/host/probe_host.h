// The probe module loaded through the host stand-in, as the tests of the host use it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "host_instance.h"
#include "module_library.h"
#include "probe_module_pins.h"

// GoogleTest finds these overloads by the argument's type and uses them in failure messages.
// Without them it would print the raw bytes of each struct.
inline void PrintTo(const SentEvent& e, std::ostream* out) {
  *out << "{clock " << e.clock << ", pin " << e.pin << ", status " << e.status << "}";
}
inline void PrintTo(const ProcessCall& c, std::ostream* out) {
  *out << "{clock " << c.clock << ", start " << c.startOffset << ", count " << c.sampleCount << "}";
}
inline void PrintTo(const HostCall& c, std::ostream* out) {
  *out << "{opcode " << c.opcode << ", index " << c.index << ", value " << c.value << "}";
}

inline std::shared_ptr<ModuleLibrary> probeLibrary() {
  // The library is loaded on first use and shared by all later callers in the test program. A
  // failed load is kept as null and not tried again, so the failure is reported only in the test
  // that came first.
  static std::shared_ptr<ModuleLibrary> library = [] {
    std::string error;
    auto loaded = ModuleLibrary::load(PROBE_MODULE_PATH, error);
    if (loaded == nullptr) ADD_FAILURE() << error;
    return loaded;
  }();
  return library;
}

// The host's tests read back everything the probe did.
inline std::unique_ptr<HostInstance> makeProbe(HostSettings settings = {}) {
  // Set on the local copy, whatever the caller asked for.
  settings.keepHistory = true;
  std::string error;
  auto instance = HostInstance::create(probeLibrary(), settings, error);
  // The failure is recorded but null is still returned, so a test has to check the pointer before
  // it uses it.
  if (instance == nullptr) ADD_FAILURE() << error;
  return instance;
}

inline HostSettings probeSettings(int32_t blockSize) {
  HostSettings settings;
  settings.blockSize = blockSize;
  return settings;
}
