// A module library loaded by path, reached only through its two exports.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dynamic_library.h"
#include "module_abi.h"

// The texts and version a library gives for one of its modules, copied out.
struct ModuleDescriptor {
  std::string moduleId;
  std::string displayName;
  std::string aboutText;
  int32_t interfaceVersion = 0;
};

class ModuleLibrary {
 public:
  // Null, with the reason in error, when the library won't load or lacks an export.
  // Shared, because every instance made from it keeps it loaded.
  static std::shared_ptr<ModuleLibrary> load(const std::string& path, std::string& error);

  // Empty when the library answers 0 for that module index.
  std::optional<ModuleDescriptor> descriptor(int32_t moduleIndex = 0) const;

  // The exports themselves, for callers that check what they write and refuse.
  GetModulePropertiesFn getModuleProperties() const { return getModuleProperties_; }
  MakeModuleFn makeModule() const { return makeModule_; }

  const std::string& path() const { return path_; }

 private:
  ModuleLibrary() = default;

  std::string path_;
  std::unique_ptr<platform::DynamicLibrary> library_;
  GetModulePropertiesFn getModuleProperties_ = nullptr;
  MakeModuleFn makeModule_ = nullptr;
};
