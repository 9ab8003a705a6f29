/*
 * Loads a module library, looks up its two exports by name and reads module descriptions through
 * one of them. A ModuleLibrary is handed out only with both exports found, so the other methods
 * call or return them without checking.
 */
#include "module_library.h"

#include "copied_text.h"

namespace {

// The cast checks nothing, so Entry has to match the export's real signature.
template <typename Entry>
Entry findExport(const platform::DynamicLibrary& library, const char* name) {
  return reinterpret_cast<Entry>(library.symbol(name));
}

}  // namespace

std::shared_ptr<ModuleLibrary> ModuleLibrary::load(const std::string& path, std::string& error) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<ModuleLibrary> loaded(new ModuleLibrary);
  loaded->path_ = path;
  loaded->library_ = platform::DynamicLibrary::load(path, error);
  if (loaded->library_ == nullptr) return nullptr;
  loaded->getModuleProperties_ =
      findExport<GetModulePropertiesFn>(*loaded->library_, "getModuleProperties");
  loaded->makeModule_ = findExport<MakeModuleFn>(*loaded->library_, "makeModule");
  if (loaded->getModuleProperties_ == nullptr || loaded->makeModule_ == nullptr) {
    error = path + " does not export getModuleProperties and makeModule";
    // Dropping loaded here also releases the library just opened.
    return nullptr;
  }
  return loaded;
}

std::optional<ModuleDescriptor> ModuleLibrary::descriptor(int32_t moduleIndex) const {
  // Zeroed first, so a field the library leaves unset reads as null or 0.
  ModuleInfo info{};
  if (getModuleProperties_(moduleIndex, &info) == 0) return std::nullopt;
  return ModuleDescriptor{copiedText(info.moduleId), copiedText(info.displayName),
                          copiedText(info.aboutText), info.interfaceVersion};
}
