// In the DLL's implicit thread-local data, which the loader copies for every thread from
// the image the C runtime's TLS directory names. The compiler's thread_local is emulated
// here instead: its first use on a thread allocates, and a failed allocation aborts the
// host.
#include <windows.h>

#include <cstdint>

#include "thread_record.h"

static_assert(sizeof(void*) == 4,
              "the thread's data blocks are found as 32-bit Windows keeps them");

extern "C" const IMAGE_TLS_DIRECTORY _tls_used;  // the runtime's, in every DLL it starts

namespace {

// Between the runtime's markers of the image's start (section ".tls") and end (".tls$ZZZ").
[[gnu::section(".tls$QRL")]] ProcessRecord recordImage = {};

// The thread's list of data blocks, one per module with thread-local data: the
// ThreadLocalStoragePointer of its thread environment block, which fs addresses.
char* const* threadBlocks() {
  char* const* blocks;
  asm("movl %%fs:0x2C, %0" : "=r"(blocks));
  return blocks;
}

}  // namespace

ProcessRecord& platform::threadProcessRecord() {
  const DWORD index = *reinterpret_cast<const DWORD*>(_tls_used.AddressOfIndex);
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(&recordImage) - _tls_used.StartAddressOfRawData;
  return *reinterpret_cast<ProcessRecord*>(threadBlocks()[index] + offset);
}
