// A shared library loaded at run time, found by path. The host stand-in reaches a
// module only through what this hands back: the library's exported entries.
#pragma once

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  // Null, with the system's reason in error, when the library cannot be loaded.
  static std::unique_ptr<DynamicLibrary> load(const std::string& path, std::string& error);
  ~DynamicLibrary();  // unloads; nothing taken from the library may be used afterwards
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of an exported name, or null.
  void* symbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace platform
