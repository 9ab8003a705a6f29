// The library's two exported functions: the whole of what a host looks up by name.
#include <new>

#include "module_abi.h"
#include "module_texts.h"
#include "playback_module.h"

extern "C" {

int32_t QUORREL_CDECL getModuleProperties(int32_t moduleIndex, ModuleInfo* info) {
  info->interfaceVersion = MODULE_INTERFACE_VERSION;  // written even for an index we lack
  if (moduleIndex != 0) return 0;
  info->moduleId = kModuleId;
  info->displayName = kDisplayName;
  info->aboutText = kAboutText;
  return 1;
}

HostRecord* QUORREL_CDECL makeModule(int32_t moduleIndex, int32_t interfaceLevel,
                                     HostCallback hostCallback, intptr_t hostHandle) {
  if (moduleIndex != 0 || interfaceLevel != MODULE_INTERFACE_LEVEL) return nullptr;
  auto* module = new (std::nothrow) PlaybackModule(hostCallback, hostHandle);
  return module == nullptr ? nullptr : module->record();
}

}  // extern "C"
