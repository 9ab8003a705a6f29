// The module library as the scenario tests load it: once per program, from the build.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "module_library.h"

inline std::shared_ptr<ModuleLibrary> scenarioLibrary() {
  static std::shared_ptr<ModuleLibrary> loaded = [] {
    std::string error;
    auto lib = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
    EXPECT_NE(lib, nullptr) << error;
    return lib;
  }();
  return loaded;
}
