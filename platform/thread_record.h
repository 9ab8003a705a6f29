// The process record of the calling thread: the same address on every call from one thread,
// another on each thread, zero when the thread starts and gone when it ends. Reaching it
// allocates nothing and cannot fail: the system makes room for it when it starts a thread,
// and for the threads already running when it loads the library, and refuses that start
// or that load where it has none.
#pragma once

#include "module_abi.h"

namespace platform {

ProcessRecord& threadProcessRecord();

}  // namespace platform
