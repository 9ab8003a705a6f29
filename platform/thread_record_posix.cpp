// In the thread's static block of thread-local data. The model a loaded library gets by
// default would allocate the library's block on each thread's first use, and end the
// process where that allocation fails.
#include "thread_record.h"

namespace {

[[gnu::tls_model("initial-exec")]] thread_local ProcessRecord record;

}  // namespace

ProcessRecord& platform::threadProcessRecord() { return record; }
