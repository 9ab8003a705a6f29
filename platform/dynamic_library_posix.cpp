/*
 * Wraps dlopen, dlsym and dlclose: load passes a non-null handle to the new object, whose
 * destructor closes it.
 */
#include <dlfcn.h>

#include "dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::string& path, std::string& error) {
  // RTLD_LOCAL: two loaded modules must not resolve each other's symbols.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message as it returns it, so it is called once and the answer kept.
    const char* reason = dlerror();
    error = reason != nullptr ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle_); }

void* DynamicLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace platform
